#pragma once

#include <cstdint>

#include "game/Engine.h"
#include "audio/MusicPlayer.h"
#include "game/GameScenes.h"
#include "game/GameWideValues.h"

class Bartender;
class CounterDisplay;
class GameWindow;

// The bar game on the engine's clock: it builds the scenes at construction, moves the player from
// the intro to play and to the game-over screen and back, lays out the customers of each level,
// turns the bartender's serve requests into glasses, and handles a lost life, a completed level
// and the game over.
class Game : public Engine
{
public:
    // The window receives the start command when the intro is started with a key.
    explicit Game(GameWindow& window);
    ~Game() override;

    // Back to the intro with 3 lives, score 0 and level 1; the switch happens in the next tick
    // unless the current scene is frozen.
    void newGame();
    // Lays out the current level in the play scene; nothing once no life is left.
    void startLevel();
    // Starts the replay's game from the intro, which must be current: the next tick starts it
    // and the ticks after it are the recorded ones.
    void playBack(Replay replay);

    Scene& introScene() { return content.intro; }
    Scene& playScene() { return content.play; }
    Scene& gameOverScene() { return content.gameOver; }
    CounterDisplay& level() { return *content.level; }
    CounterDisplay& lives() { return *content.lives; }
    GameScenes& scenes() { return content; }
    MusicPlayer& music() { return musicPlayer; }
    GameWideValues& values() { return wide; }
    Bartender& bartender() { return *wide.bartender; }
    CounterDisplay& score() { return *wide.score; }

protected:
    void update() override;
    void describeOutcome(ReplayOutcome& outcome) override;

private:
    void loadMusic();
    void updateIntro();
    void animateIntro();
    void updatePlay();
    void updateGameOver();

    std::int32_t customerKind(std::int32_t level, std::int32_t index);

    GameWindow& window;
    // Declared before the scenes, whose objects point into them.
    GameWideValues wide;
    GameScenes content;
    MusicPlayer musicPlayer;
    // Ticks the intro has run in this run of the program; the intro animation plays only once.
    std::uint32_t introTickCount = 0;
    // Ticks since the game over, at most 160.
    std::uint32_t gameOverTickCount = 0;
};
