#pragma once

#include "platform/KeySource.h"

// Keys read with GetAsyncKeyState: any non-zero state means down now or pressed since the
// previous query of that key.
class Win32KeySource : public KeySource
{
public:
    bool sample(int virtualKey) override;
};
