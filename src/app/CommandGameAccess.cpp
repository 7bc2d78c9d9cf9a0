#include "app/CommandGameAccess.h"

#include "game/Engine.h"
#include "game/GameWideValues.h"
#include "objects/GuardedCounter.h"
#include "objects/Scene.h"
#include "ui/GameWindow.h"

bool CommandGameAccess::gameFinished() const
{
    return game != nullptr && game->gameFinished;
}

bool CommandGameAccess::sceneFrozen() const
{
    return game != nullptr && game->currentScene() != nullptr && game->currentScene()->frozen;
}

std::int32_t CommandGameAccess::score() const
{
    return ::score != nullptr ? ::score->get() : 0;
}

void CommandGameAccess::clearScore()
{
    if (::score != nullptr)
        ::score->set(0);
}

std::uint32_t CommandGameAccess::gamePlayTime() const
{
    return ::gamePlayTime;
}

std::uint32_t CommandGameAccess::runPlayTime() const
{
    return ::runPlayTime;
}

bool CommandGameAccess::tampered() const
{
    return tamperFlag;
}

void CommandGameAccess::resyncClock()
{
    if (game != nullptr)
        game->resyncClock();
}

void CommandGameAccess::repaint()
{
    if (window != nullptr)
        window->present();
}
