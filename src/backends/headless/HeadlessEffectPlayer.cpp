/*
 * Keeps the ids of started effects in one list, which played shows and takePlayed empties.
 */
#include "backends/headless/HeadlessEffectPlayer.h"

#include <utility>

void HeadlessEffectPlayer::play(int resourceId)
{
    started.push_back(resourceId);
}

std::vector<int> HeadlessEffectPlayer::takePlayed()
{
    return std::exchange(started, {});
}

const std::vector<int>& HeadlessEffectPlayer::played() const
{
    return started;
}
