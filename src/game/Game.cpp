#include "game/Game.h"

#include "audio/SoundEffects.h"
#include "game/Bartender.h"
#include "game/CounterDisplay.h"
#include "game/Customer.h"
#include "game/GameRandom.h"
#include "game/GameWideValues.h"
#include "game/Glass.h"
#include "game/LevelObjects.h"
#include "ui/GameWindow.h"
#include "platform/KeyboardController.h"
#include "platform/ProgramResourceIds.h"
#include "platform/ResourceArchive.h"
#include "platform/ResourceStream.h"
#include "platform/Service.h"
#include "platform/SystemClock.h"
#include "ui/MainMenu.h"

namespace
{
constexpr int spriteArchiveId = resourceId::spriteArchive;
constexpr int songId = resourceId::song;
constexpr std::int32_t startingLives = 3;
constexpr std::int32_t levelDoneBonus = 100;
// A freeze of n lasts n + 1 steps.
constexpr std::int32_t lifeLostFreeze = 40;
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

std::uint32_t clockNow()
{
    return Service<SystemClock>::get().milliseconds();
}

// Kind 4 appears only on the two levels whose customers are mostly of that kind.
std::int32_t customerKind(std::int32_t level, std::int32_t index)
{
    if (level == 9 || level == 15)
        return index % 3 == 0 ? index % 4 : 4;
    return static_cast<std::int32_t>(GameRandom::next() % 4);
}

// The title drops in from above, overshoots to y 250 at tick 100 and settles at y 70.
float gameOverTitleY(std::int32_t n)
{
    return static_cast<float>(10 * n - 250 - n * n / 20);
}
}

Game::Game(GameWindow& gameWindow) : window(gameWindow)
{
    GameRandom::seed(clockNow());
    clearLevelLists();
    openArchive(spriteArchiveId);
    content.loadPictures();
    closeArchive();
    loadMusic();
    content.buildObjects();
    startLevel();
    newGame();
}

Game::~Game()
{
    clearLevelLists();
}

void Game::loadMusic()
{
    ResourceStream song;
    song.open(songId);
    musicPlayer.load(song.cursorData(), song.remaining());
}

void Game::newGame()
{
    resetForNewGame();
    canStart = true;
    gameFinished = true;
    startRequested = false;
    setNextScene(&content.intro);
    lives().set(startingLives);
    score->set(0);
    level().set(1);
}

void Game::startLevel()
{
    if (lives().get() <= 0)
        return;
    content.play.reset();
    levelStartTime.set(static_cast<std::int32_t>(clockNow()));
    clearLevelLists();
    std::int32_t count = level().get();
    GameRandom::seed(clockNow());
    for (std::int32_t i = 0; i < count; ++i)
    {
        std::int32_t kind = customerKind(count, i);
        addCustomerToLevel(content.play, &content.customers, i, kind);
    }
    bartender->reset();
}

void Game::update()
{
    inPlay = currentScene() == &content.play;
    if (musicOn)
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
    if (keyboardController.firePressed || keyboardController.startPressed)
    {
        // Started exactly as the menu item would start it, so the main loop decides.
        window.postCommand(menuCommand::start);
    }
    else if (startRequested)
    {
        startRequested = false;
        gameFinished = false;
        startLevel();
        setNextScene(&content.play);
        return;
    }
    animateIntro();
}

void Game::animateIntro()
{
    auto* lock = static_cast<Sprite*>(
        content.intro.firstInGroup(GameScenes::spriteCategory, GameScenes::lockType));
    auto* fizz = static_cast<Sprite*>(
        content.intro.firstInGroup(GameScenes::spriteCategory, GameScenes::fizzType));
    if (introTickCount >= introAnimationEnd)
    {
        if (lock)
            lock->velocity = {};
        return;
    }
    introTickCount += 1;
    if (introTickCount == jingleTick)
        playEffect(effect::jingle);
    if (introTickCount == lockFliesTick && lock)
        lock->velocity = { lockVelocityX, lockVelocityY, 0 };
    if (introTickCount == fizzTick)
    {
        if (fizz)
            fizz->visible = true;
        playEffect(effect::fizz);
    }
}

void Game::updatePlay()
{
    Scene& play = content.play;
    playHalted = false;
    levelRoster.sweepDead();
    if (bartender->freezeRequested)
    {
        bartender->freezeRequested = false;
        play.freeze(lifeLostFreeze);
        playHalted = true;
    }
    if (bartender->serveRequested)
    {
        bartender->serveRequested = false;
        addGlassToLevel(content.play, &content.bartenderAndGlass, bartender->serveBar);
    }
    if (bartender->lifeLost && !play.frozen)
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
            clearLevelLists();
            if (lives().get() != 0)
            {
                startLevel();
                bartender->reset();
            }
        }
    }
    levelRoster.sweepDead();
    for (ObjectList& glasses : glassesOnBar)
        glasses.sweepDead();
    if (bartender->levelDone && !play.frozen)
    {
        level().add(1);
        startLevel();
    }
    if (lives().get() != 0 && levelRoster.count() == 0 && !play.frozen)
    {
        playEffect(effect::jingle);
        clearLevelLists();
        score->add(levelDoneBonus);
        bartender->celebrate();
        // A release in this very tick still becomes a glass.
        bartender->think();
        play.freeze(levelDoneFreeze);
    }
}

void Game::updateGameOver()
{
    if (keyboardController.firePressed)
        newGame();
    if (gameOverTickCount < gameOverTitleSettled)
        gameOverTickCount += 1;
    GameObject* title =
        content.gameOver.firstInGroup(GameScenes::pictureCategory, GameScenes::gameOverTitleType);
    if (title)
    {
        auto n = static_cast<std::int32_t>(gameOverTickCount);
        title->setXY(100, gameOverTitleY(n));
    }
}
