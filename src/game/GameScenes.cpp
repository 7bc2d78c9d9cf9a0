/*
 * Fills the three scenes in two steps: the picture sets are loaded first, then the objects are
 * built on them. The order matters because Picture and the lives counter take the first frame of
 * their set at construction, so later loading would come too late for them. The bartender and the
 * score are also entered in the game's shared values, where a glass finds the bartender, and are
 * taken out again on destruction.
 */
#include "game/GameScenes.h"

#include "game/Bartender.h"
#include "game/CounterDisplay.h"
#include "game/GameWideValues.h"
#include "game/Picture.h"
#include "gfx/FrameBuffer.h"
#include "objects/Sprite.h"
#include "platform/KeyboardController.h"

namespace
{
constexpr int mostLifeIcons = 6;

Picture* pictureAt(AnimationSet& set, float x, float y)
{
    auto* picture = new Picture(&set);
    picture->setXY(x, y);
    return picture;
}
}

GameScenes::GameScenes(GameWideValues& gameValues) : values(gameValues) {}

GameScenes::~GameScenes()
{
    // The values outlive the scenes in Game, so the pointers must not stay behind.
    values.bartender = nullptr;
    values.score = nullptr;
}

void GameScenes::loadPictures(const ResourceSource& sprites)
{
    intro.palette.loadFile(sprites, "intro.pal");
    FrameBuffer::instance().setPalette(intro.palette);
    introPicture.load(sprites, "intro.ani");
    lock.load(sprites, "lock.ani");
    fizz.load(sprites, "fizz.ani");

    play.palette.loadFile(sprites, "game.pal");
    FrameBuffer::instance().setPalette(play.palette);
    // The same palette file as the play scene's, so pictures converted through that palette suit
    // this scene too.
    gameOver.palette.loadFile(sprites, "game.pal");
    background.load(sprites, "bakgr.ani");
    gameOverTitle.load(sprites, "gameover.ani");
    lifeIcon.load(sprites, "liv.ani");
    bartenderAndGlass.load(sprites, "bartandglass.ani");
    figures.load(sprites, "figures.ani");
    customers.load(sprites, "kunder.ani");
}

void GameScenes::buildObjects(KeyboardController& keyboard, bool& tamperFlag)
{
    auto* score = new CounterDisplay(&figures);
    score->reportTamperingTo(&tamperFlag);
    score->setXY(110, 247);
    score->spacing = 1;
    score->alignment = CounterDisplay::leftEnd;
    play.addPermanent(score);
    values.score = score;

    level = std::make_unique<CounterDisplay>(&figures);
    level->reportTamperingTo(&tamperFlag);
    level->setXY(189, 145);
    level->spacing = 1;
    level->alignment = CounterDisplay::centred;
    level->set(1);

    lives = new CounterDisplay(lifeIcon.frameAt(0), mostLifeIcons);
    lives->reportTamperingTo(&tamperFlag);
    lives->setXY(225, 241);
    lives->spacing = -1;
    lives->alignment = CounterDisplay::leftEnd;
    lives->set(3);
    play.addPermanent(lives);

    intro.add(pictureAt(introPicture, 0, 0));

    auto* bartender = new Bartender(values, &bartenderAndGlass);
    bartender->controller = &keyboard;
    play.addPermanent(bartender);
    values.bartender = bartender;

    play.addPermanent(pictureAt(background, 0, 0));

    auto* lockSprite = new Sprite(&lock);
    lockSprite->setPosition(27, 57, 100);
    lockSprite->type = lockType;
    intro.add(lockSprite);

    auto* fizzSprite = new Sprite(&fizz);
    fizzSprite->setPosition(24, 45, 100);
    fizzSprite->setAnimating(true);
    fizzSprite->setFrameDelay(2);
    fizzSprite->type = fizzType;
    fizzSprite->visible = false;
    intro.add(fizzSprite);

    Picture* title = pictureAt(gameOverTitle, -1000, -1000);
    // Replaces the backdrop depth of 200 from Picture's constructor and keeps the title outside
    // the picture at first.
    title->setPosition(-1000, -1000, -1000);
    title->type = gameOverTitleType;
    gameOver.add(title);

    // A second Picture on the same set; the play scene has its own.
    gameOver.add(pictureAt(background, 0, 0));
    // The same counter object as in the play scene, so the final score needs no copying.
    gameOver.add(score);
}
