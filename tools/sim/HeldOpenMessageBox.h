#pragma once

#include <cstdint>

#include "platform/MessageBoxHost.h"

class HeadlessClock;

// Message boxes that stay open for a while on the virtual clock before they are answered.
class HeldOpenMessageBox : public MessageBoxHost
{
public:
    HeldOpenMessageBox(MessageBoxHost& answering, HeadlessClock& clock, std::uint32_t heldMs)
        : answering(answering), clock(clock), heldMs(heldMs)
    {
    }

    MessageBoxAnswer show(const void* owner, const std::string& text, const std::string& caption,
                          MessageBoxButtons buttons) override;

private:
    MessageBoxHost& answering;
    HeadlessClock& clock;
    std::uint32_t heldMs;
};
