#pragma once

#include <cstdint>

#include "objects/FrameObject.h"
#include "objects/Vec3.h"

class AnimationSet;
class InputController;

// A frame object that moves, animates and collides: a velocity, optionally driven by an input
// controller; frame animation over a range; blinking; and attachment chains, in which a root sprite
// carries its children along at fixed offsets.
class Sprite : public FrameObject
{
public:
    explicit Sprite(AnimationSet* animation);
    ~Sprite() override;

    void move() override;
    void resetHits() override;
    void think() override;
    void draw() override;

    // Changes the animated range keeping the animation's phase where the new range allows it.
    void setFrameRange(std::int32_t first, std::int32_t last);
    void advanceFrame();

    void setFrameDelay(std::int32_t ticks) { frameDelay = ticks; }
    void setAnimating(bool on) { animating = on; }
    void setFollowFrame(bool on) { followFrame = on; }
    void setBlink(std::int32_t shownDraws, std::int32_t hiddenDraws);
    void setBlinkPeriod(std::int32_t draws);
    void setBlinking(bool on) { blinking = on; }

    // Set by the scene's collision pass whenever the sprite is hit; never cleared.
    bool hitLatch = false;
    // Die when off the target image and moving away from it.
    bool killOffScreen = false;
    // Die in the first think after hitLatch is set.
    bool dieOnHit = false;
    Vec3 velocity;
    // When set, move takes the direction (or, for a pointer, the position) from it.
    InputController* controller = nullptr;
    // Pixels per tick per unit of controller direction.
    std::int32_t speed = 5;
    // An attached sprite's offset from the root of its chain.
    Vec3 attachOffset;
    // An attached sprite shows the root's frame whenever the root's frame changes.
    bool followFrame = false;
    Sprite* parent = nullptr;
    Sprite* child = nullptr;
    bool animating = false;
    // Each frame is shown frameDelay + 1 ticks.
    std::int32_t frameDelay = 0;
    std::int32_t frameTick = 0;
    std::int32_t currentFrame = 0;
    std::int32_t firstFrame = 0;
    std::int32_t lastFrame = 0;
    bool blinking = false;
    bool blinkShown = true;
    // Draw calls shown and hidden per blink period.
    std::int32_t blinkOn = 1;
    std::int32_t blinkOff = 1;
    std::int32_t blinkTick = 0;

private:
    void showFrameOnFollowers();
    void placeChain();
    bool leavingTarget() const;
};
