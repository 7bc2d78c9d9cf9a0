/*
 * Moves, animates, blinks and retires sprites that may be linked in a chain. The root does the
 * chain's work: it steps the frame, hands it to the followers that want it, and places the
 * attached sprites from its own position. The parent and child pointers are shared state that both
 * neighbours hold, so they must stay in step. Frame changes go through setFrame as well as
 * currentFrame, and the two must agree.
 */
#include "objects/Sprite.h"

#include "gfx/AnimationSet.h"
#include "gfx/Image32.h"
#include "platform/InputController.h"

Sprite::Sprite(AnimationSet* animationSet) : FrameObject(animationSet)
{
    category = 1;
    collidable = true;
    // Without an animation set the range ends at -1, so any step passes the end and falls back to
    // firstFrame.
    lastFrame = animationSet != nullptr ? animationSet->frameCount() - 1 : -1;
    setBlinkPeriod(1);
}

Sprite::~Sprite()
{
    // Only the links are cut; the neighbours are not deleted. A child left behind has no parent
    // and so acts as the root of the rest of the chain.
    if (parent != nullptr)
        parent->child = nullptr;
    if (child != nullptr)
        child->parent = nullptr;
}

void Sprite::setBlink(std::int32_t shownDraws, std::int32_t hiddenDraws)
{
    blinkOn = shownDraws;
    blinkOff = hiddenDraws;
}

void Sprite::setBlinkPeriod(std::int32_t draws)
{
    setBlink(draws, draws);
    blinkShown = true;
}

void Sprite::move()
{
    if (controller != nullptr)
    {
        if (controller->isPointer)
        {
            setXY(controller->pointerX, controller->pointerY);
        }
        else
        {
            velocity.x = static_cast<float>(speed * controller->dirX);
            velocity.y = static_cast<float>(speed * controller->dirY);
        }
    }
    addPosition(velocity);
}

void Sprite::resetHits()
{
    // The frame steps before the chain is placed, and only a root places, so attachments are
    // positioned once per call on the root.
    hitMask = 0;
    if (animating)
        advanceFrame();
    if (parent == nullptr)
        placeChain();
}

void Sprite::placeChain()
{
    // Offsets count from the root and do not add up: two attachments with offset 10 both sit 10
    // from the root.
    for (Sprite* attached = child; attached != nullptr; attached = attached->child)
    {
        attached->setPosition(x, y, z);
        attached->addPosition(attached->attachOffset);
    }
}

void Sprite::showFrameOnFollowers()
{
    for (Sprite* attached = child; attached != nullptr; attached = attached->child)
    {
        if (attached->followFrame)
        {
            attached->setFrame(currentFrame);
            attached->currentFrame = currentFrame;
        }
    }
}

void Sprite::advanceFrame()
{
    if (parent != nullptr)
        return;
    ++frameTick;
    // With frameDelay 2 the counter reaches 1 and 2 without effect, and the third call changes the
    // frame.
    if (frameTick <= frameDelay)
        return;
    frameTick = 0;
    ++currentFrame;
    if (currentFrame > lastFrame)
        currentFrame = firstFrame;
    setFrame(currentFrame);
    showFrameOnFollowers();
}

void Sprite::setFrameRange(std::int32_t first, std::int32_t last)
{
    if (first == firstFrame && last == lastFrame)
        return;
    // For a range 4 to 7 showing 6 the offset is 2: a new range 10 to 13 continues at 12, while 10
    // to 11 is too short and restarts at 10.
    const std::int32_t offset = currentFrame - firstFrame;
    firstFrame = first;
    lastFrame = last;
    currentFrame = offset <= last - first ? first + offset : first;
    setFrame(currentFrame);
    if (parent == nullptr)
        showFrameOnFollowers();
}

void Sprite::think()
{
    GameObject::think();
    if (dieOnHit && hitLatch)
        dead = true;
    if (killOffScreen && leavingTarget())
        dead = true;
}

bool Sprite::leavingTarget() const
{
    // An attached sprite is carried by its root, so the root's velocity tells the direction. Being
    // outside is not enough: a sprite outside but heading in, or at rest, is kept.
    const Sprite* root = this;
    while (root->parent != nullptr)
        root = root->parent;
    const Vec3& v = root->velocity;
    const std::int32_t w = frame != nullptr ? frame->width : 0;
    const std::int32_t h = frame != nullptr ? frame->height : 0;
    const std::int32_t targetWidth = target != nullptr ? target->width : 0;
    const std::int32_t targetHeight = target != nullptr ? target->height : 0;
    return (ix + w < 0 && v.x < 0) || (ix - w > targetWidth && v.x > 0) || (iy + h < 0 && v.y < 0) ||
           (iy - h > targetHeight && v.y > 0);
}

void Sprite::draw()
{
    if (blinking)
    {
        ++blinkTick;
        // With 2 shown and 3 hidden the counter runs 0 to 4, and values 0 and 1 draw.
        if (blinkTick >= blinkOn + blinkOff)
            blinkTick = 0;
        blinkShown = blinkTick < blinkOn;
        if (!blinkShown)
            return;
    }
    FrameObject::draw();
}
