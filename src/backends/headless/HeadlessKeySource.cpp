/*
 * Sends press and release together, relying on the table's latch to keep the press.
 */
#include "backends/headless/HeadlessKeySource.h"

void HeadlessKeySource::tap(int virtualKey)
{
    keys.press(virtualKey);
    keys.release(virtualKey);
}
