#include "app/CommandGameAccess.h"

#include "game/CounterDisplay.h"
#include "game/Game.h"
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
    return game != nullptr ? game->score().get() : 0;
}

void CommandGameAccess::clearScore()
{
    if (game != nullptr)
        game->score().set(0);
}

std::uint32_t CommandGameAccess::gamePlayTime() const
{
    return game != nullptr ? game->gamePlayTime : 0;
}

std::uint32_t CommandGameAccess::runPlayTime() const
{
    return game != nullptr ? game->runPlayTime : 0;
}

bool CommandGameAccess::tampered() const
{
    return game != nullptr && game->tamperFlag;
}

// What was pressed in the dialog and is still down when it closes (the Enter that closed it)
// belongs to the dialog, as after a menu.
void CommandGameAccess::resyncClock()
{
    if (game == nullptr)
        return;
    game->resyncClock();
    game->input.keyboardController.holdBackDownKeys();
}

void CommandGameAccess::repaint()
{
    if (window != nullptr)
        window->present();
}
