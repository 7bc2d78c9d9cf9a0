#pragma once

#include <memory>

#include "gfx/AnimationSet.h"
#include "objects/Scene.h"

class CounterDisplay;
class KeyboardController;
class ResourceSource;
struct GameWideValues;

// What the game shows: the intro, play and game-over scenes with their palettes, the nine picture
// sets, and the objects that live in the scenes for the whole run. The game logic that moves the
// player between the scenes is Game's.
class GameScenes
{
public:
    // The values are the game's; the bartender and the score are entered there once they exist.
    explicit GameScenes(GameWideValues& values);
    ~GameScenes();
    GameScenes(const GameScenes&) = delete;
    GameScenes& operator=(const GameScenes&) = delete;

    // Loads the palettes and picture sets from the sprite archive. Each palette goes into the
    // frame buffer before the pictures drawn with it are loaded, as they are converted through it.
    void loadPictures(const ResourceSource& sprites);
    // Creates the score, level and lives counters (reporting alterations to the tamper flag), the
    // bartender (driven by the keyboard) and the scenes' pictures and sprites, and puts them into
    // their scenes.
    void buildObjects(KeyboardController& keyboard, bool& tamperFlag);

    // Intro groups: the lock is sprite type 0, the fizz sprite type 1; the game-over title is
    // picture type 1.
    static constexpr int spriteCategory = 1;
    static constexpr int pictureCategory = 2;
    static constexpr int lockType = 0;
    static constexpr int fizzType = 1;
    static constexpr int gameOverTitleType = 1;

    // The sets outlive the scenes, whose objects point into them.
    AnimationSet introPicture;
    AnimationSet lock;
    AnimationSet fizz;
    AnimationSet bartenderAndGlass;
    AnimationSet figures;
    AnimationSet customers;
    AnimationSet lifeIcon;
    AnimationSet gameOverTitle;
    AnimationSet background;

    Scene intro;
    Scene play;
    Scene gameOver;

    // The level number is never drawn, so no scene holds it.
    std::unique_ptr<CounterDisplay> level;
    // Held by the play scene.
    CounterDisplay* lives = nullptr;

private:
    GameWideValues& values;
};
