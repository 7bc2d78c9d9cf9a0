#pragma once

#include "ui/GameAccess.h"

class Game;
class GameWindow;

// The commands' and dialogs' view of the running program: the game's flags, clock, score, play
// times and tamper flag, and the window that shows the picture. Before the game or the window
// exists it answers as if no game had been played.
class CommandGameAccess : public GameAccess
{
public:
    void attachGame(Game* attached) { game = attached; }
    void attachWindow(GameWindow* gameWindow) { window = gameWindow; }

    bool gameFinished() const override;
    bool sceneFrozen() const override;
    std::int32_t score() const override;
    void clearScore() override;
    std::uint32_t gamePlayTime() const override;
    std::uint32_t runPlayTime() const override;
    bool tampered() const override;
    void resyncClock() override;
    void repaint() override;

private:
    Game* game = nullptr;
    GameWindow* window = nullptr;
};
