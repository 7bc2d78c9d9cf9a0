/*
 * Runs the rules of play on top of the engine's tick: update hands each unfrozen tick to the
 * handler of the current scene, be it intro, play or game over. Customers and the bartender only
 * raise flags while the scene is stepped; updatePlay then turns those flags into freezes, glasses,
 * lost lives and new levels. Waiting is done by freezing the play scene, since update returns
 * early until the freeze ends. Scene changes are only named here, and the engine carries them out
 * in a later tick.
 */
#include "game/Game.h"

#include "audio/SoundEffects.h"
#include "game/Bartender.h"
#include "game/CounterDisplay.h"
#include "game/Customer.h"
#include "game/GameWideValues.h"
#include "game/Glass.h"
#include "game/LevelObjects.h"
#include "ui/GameWindow.h"
#include "platform/ProgramResourceIds.h"
#include "platform/ResourceArchive.h"
#include "platform/ResourceStream.h"
#include "ui/MainMenu.h"

namespace
{
constexpr int spriteArchiveId = resourceId::spriteArchive;
constexpr int songId = resourceId::song;
constexpr std::int32_t startingLives = 3;
constexpr std::int32_t levelDoneBonus = 100;
// A freeze of n lasts n + 1 steps.
constexpr std::int32_t lifeLostFreeze = 40;
// Lasts 41 steps, about 1.6 seconds at 40 ms a tick.
constexpr std::int32_t levelDoneFreeze = 40;
constexpr std::int32_t gameOverFreeze = 20;

// The intro animation, in intro ticks: the bottle's jingle, the lock flying off, the fizz.
constexpr std::uint32_t jingleTick = 35;
constexpr std::uint32_t lockFliesTick = 40;
constexpr std::uint32_t fizzTick = 45;
constexpr std::uint32_t introAnimationEnd = 5000;
constexpr float lockVelocityX = -3;
constexpr float lockVelocityY = -8;

constexpr std::uint32_t gameOverTitleSettled = 160;

// The title drops in from above, overshoots to y 250 at tick 100 and settles at y 70.
float gameOverTitleY(std::int32_t n)
{
    // In whole pixels: n * n / 20 drops its remainder, as the path was laid out.
    const std::int32_t y = 10 * n - 250 - n * n / 20;
    // At n = 160 this is 1600 - 250 - 1280 = 70, the resting place.
    return static_cast<float>(y);
}
}

Game::Game(GameWindow& gameWindow) : window(gameWindow), content(wide)
{
    wide.levelStartTime.reportTamperingTo(&tamperFlag);
    wide.outside = &outside;
    outside.watchSwitches(wide.musicOn, wide.soundEffectsOn);
    wide.random.seed(outside.clock(ClockUse::seed));
    clearLevelLists(wide);
    {
        // The archive is read only while the pictures are loaded.
        ResourceArchive sprites;
        sprites.openFrom(spriteArchiveId);
        content.loadPictures(sprites);
    }
    loadMusic();
    content.buildObjects(input.keyboardController, tamperFlag);
    startLevel();
    newGame();
}

Game::~Game()
{
    clearLevelLists(wide);
}

void Game::loadMusic()
{
    ResourceStream song;
    song.open(songId);
    musicPlayer.load(song.cursorData(), song.remaining());
}

void Game::newGame()
{
    // Must come before the counters are set: it may close the record of the game being left, and
    // describeOutcome reads score, level and lives for that.
    resetForNewGame();
    canStart = true;
    gameFinished = true;
    startRequested = false;
    setNextScene(&content.intro);
    lives().set(startingLives);
    score().set(0);
    level().set(1);
}

void Game::startLevel()
{
    if (lives().get() <= 0)
        return;
    content.play.reset();
    // The start time and the seed are read through outside, so a played-back game gets the
    // recorded values and deals the same customers.
    wide.levelStartTime.set(static_cast<std::int32_t>(outside.clock(ClockUse::levelStart)));
    clearLevelLists(wide);
    std::int32_t count = level().get();
    wide.random.seed(outside.clock(ClockUse::seed));
    // Level n has n customers.
    for (std::int32_t i = 0; i < count; ++i)
    {
        std::int32_t kind = customerKind(count, i);
        addCustomerToLevel(wide, content.play, &content.customers, i, kind);
    }
    // Also clears levelDone and lifeLost; if levelDone stayed set, updatePlay would move on
    // another level in the next tick.
    bartender().reset();
}

// Kind 4 appears only on the two levels whose customers are mostly of that kind.
std::int32_t Game::customerKind(std::int32_t level, std::int32_t index)
{
    // On level 9 the kinds run 0, 4, 4, 3, 4, 4, 2, 4, 4. No random number is drawn on these two
    // levels.
    if (level == 9 || level == 15)
        return index % 3 == 0 ? index % 4 : 4;
    return static_cast<std::int32_t>(wide.random.next() % 4);
}

void Game::playBack(Replay replay)
{
    // beginGame records any freeze left on the play scene, so it is put back before the intro
    // starts the game. Both values must be read before replay is moved from.
    content.play.frozen = replay.playFrozen;
    content.play.freezeTicks = replay.playFreezeTicks;
    outside.play(std::move(replay));
    startRequested = true;
}

void Game::describeOutcome(ReplayOutcome& outcome)
{
    outcome.score = score().get();
    outcome.level = level().get();
    outcome.lives = lives().get();
}

void Game::update()
{
    // Set ahead of the frozen check, so the play clock follows the scene during a freeze too.
    inPlay = currentScene() == &content.play;
    if (wide.musicOn)
        musicPlayer.play();
    else
        musicPlayer.stop();
    if (currentScene() == nullptr || currentScene()->frozen)
        return;
    canStart = false;
    if (currentScene() == &content.intro)
        updateIntro();
    else if (currentScene() == &content.play)
        updatePlay();
    else if (currentScene() == &content.gameOver)
        updateGameOver();
}

void Game::updateIntro()
{
    canStart = true;
    const KeyboardController& keyboard = input.keyboardController;
    if (keyboard.firePressed || keyboard.startPressed)
    {
        // Started exactly as the menu item would start it, so the main loop decides.
        window.postCommand(menuCommand::start);
    }
    else if (startRequested)
    {
        startRequested = false;
        gameFinished = false;
        // Comes before startLevel so that the level's clock and seed reads belong to this game's
        // record.
        outside.beginGame(content.play.frozen, content.play.freezeTicks);
        startLevel();
        setNextScene(&content.play);
        return;
    }
    animateIntro();
}

void Game::animateIntro()
{
    auto* lock = static_cast<Sprite*>(content.intro.firstInGroup(GameScenes::spriteCategory, GameScenes::lockType));
    auto* fizz = static_cast<Sprite*>(content.intro.firstInGroup(GameScenes::spriteCategory, GameScenes::fizzType));
    // The count stops here, so each cue fires once. newGame does not reset it, so a return to the
    // intro carries on from where the animation stood.
    if (introTickCount >= introAnimationEnd)
    {
        if (lock)
            lock->velocity = {};
        return;
    }
    introTickCount += 1;
    if (introTickCount == jingleTick)
        wide.playEffect(effect::jingle);
    if (introTickCount == lockFliesTick && lock)
        lock->velocity = {lockVelocityX, lockVelocityY, 0};
    if (introTickCount == fizzTick)
    {
        if (fizz)
            fizz->visible = true;
        wide.playEffect(effect::fizz);
    }
}

void Game::updatePlay()
{
    Scene& play = content.play;
    Bartender& player = bartender();
    // The halt raised during the scene step is dropped here and set again below if a freeze was
    // asked for. It then outlasts the freeze, as this method does not run while the scene is
    // frozen.
    wide.playHalted = false;
    wide.levelRoster.sweepDead();
    if (player.freezeRequested)
    {
        player.freezeRequested = false;
        play.freeze(lifeLostFreeze);
        wide.playHalted = true;
    }
    if (player.serveRequested)
    {
        player.serveRequested = false;
        addGlassToLevel(wide, content.play, &content.bartenderAndGlass, player.serveBar);
    }
    // Waits until the life-loss freeze is over. Going from 3 lives to 2 restarts the level at
    // once. Going from 1 to 0 starts nothing and leaves lifeLost set, so the next tick takes the
    // game-over branch, whose own freeze holds the scene switch back.
    if (player.lifeLost && !play.frozen)
    {
        if (lives().get() == 0)
        {
            play.freeze(gameOverFreeze);
            setNextScene(&content.gameOver);
            gameOverTickCount = 0;
            gameFinished = true;
        }
        else
        {
            lives().add(-1);
            clearLevelLists(wide);
            if (lives().get() != 0)
            {
                startLevel();
                player.reset();
            }
        }
    }
    // Customers who left during the step must be gone before the roster is counted below.
    wide.levelRoster.sweepDead();
    for (ObjectList& glasses : wide.glassesOnBar)
        glasses.sweepDead();
    if (player.levelDone && !play.frozen)
    {
        level().add(1);
        startLevel();
    }
    // The test for lives keeps the roster emptied by the last lost life from counting as a
    // finished level.
    if (lives().get() != 0 && wide.levelRoster.count() == 0 && !play.frozen)
    {
        wide.playEffect(effect::jingle);
        clearLevelLists(wide);
        score().add(levelDoneBonus);
        // Sets levelDone, which the branch above acts on once the freeze has ended.
        player.celebrate();
        // A release in this very tick still becomes a glass.
        player.think();
        play.freeze(levelDoneFreeze);
    }
}

void Game::updateGameOver()
{
    if (input.keyboardController.firePressed)
        newGame();
    if (gameOverTickCount < gameOverTitleSettled)
        gameOverTickCount += 1;
    GameObject* title = content.gameOver.firstInGroup(GameScenes::pictureCategory, GameScenes::gameOverTitleType);
    if (title)
    {
        auto n = static_cast<std::int32_t>(gameOverTickCount);
        title->setXY(100, gameOverTitleY(n));
    }
}
