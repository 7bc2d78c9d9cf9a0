#pragma once

#include <cstdint>

// What the commands and dialogs need of the running game and its window.
class GameAccess
{
public:
    virtual ~GameAccess() = default;
    // No game is in progress.
    virtual bool gameFinished() const = 0;
    // The current scene is frozen (e.g. during the pause after the last life).
    virtual bool sceneFrozen() const = 0;
    // The score of the current or last game.
    virtual std::int32_t score() const = 0;
    virtual void clearScore() = 0;
    virtual std::uint32_t gamePlayTime() const = 0;
    virtual std::uint32_t runPlayTime() const = 0;
    // A guarded counter was altered from outside during this game.
    virtual bool tampered() const = 0;
    // After a modal dialog or message box: skips the ticks missed while it was open instead of
    // catching them up, and holds the keys still down back from the game until they are released.
    virtual void resyncClock() = 0;
    // Paints the game picture again (while a dialog is dragged over it).
    virtual void repaint() = 0;
};
