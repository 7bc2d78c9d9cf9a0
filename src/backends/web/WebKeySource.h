#pragma once

#include "platform/KeySource.h"
#include "platform/KeyStateTable.h"

// The keyboard as the page's key events leave it (and the touch controls, which press and release
// the same keys). Every sample first takes the key events the page has queued since.
class WebKeySource : public KeySource
{
public:
    bool sample(int virtualKey) override;

private:
    KeyStateTable keys;
};
