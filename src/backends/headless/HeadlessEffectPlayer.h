#pragma once

#include "platform/EffectPlayer.h"

#include <vector>

// Plays nothing: it records the effects started, for the headless program's state output and for
// tests. The last one started is the one that would be heard.
class HeadlessEffectPlayer : public EffectPlayer
{
public:
    void play(int resourceId) override;

    // The ids started since the previous call, in order; the record starts empty again.
    std::vector<int> takePlayed();
    const std::vector<int>& played() const;

private:
    std::vector<int> started;
};
