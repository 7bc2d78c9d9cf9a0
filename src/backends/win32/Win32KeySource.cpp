/*
 * Polls the system for a key's state without reading window messages.
 */
#include "backends/win32/Win32KeySource.h"

#include <windows.h>

bool Win32KeySource::sample(int virtualKey)
{
    return GetAsyncKeyState(virtualKey) != 0;
}
