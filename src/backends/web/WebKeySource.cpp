#include "backends/web/WebKeySource.h"

#include "backends/web/WebPage.h"

// The virtual-key code 0 stands for "every key up", which the page queues when it loses the
// keyboard.
bool WebKeySource::sample(int virtualKey)
{
    int key = 0;
    bool down = false;
    while (webPage::nextKey(key, down))
    {
        if (key == 0)
            keys.releaseAll();
        else if (down)
            keys.press(key);
        else
            keys.release(key);
    }
    webPage::keySampled(virtualKey);
    return keys.sample(virtualKey);
}
