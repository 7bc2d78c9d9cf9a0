#pragma once

#include <cstdint>

#include "objects/Vec3.h"

class Image32;

// The base of everything that lives in a scene. The scene steps, groups, collides and draws objects
// through these fields and the virtual operations without knowing their classes. Objects are made
// with new and handed to object lists, which count the references and destroy an object when the
// last list lets go of it.
class GameObject
{
public:
    static constexpr std::uint32_t forever = 0xFFFFFFFFu;
    static constexpr std::uint32_t maxAge = 0xFFFFFFFEu;

    GameObject();
    virtual ~GameObject() = default;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // Applies this tick's motion.
    virtual void move();
    // Prepares for the collision pass: forgets last tick's hits.
    virtual void resetHits();
    // Per-tick logic after collisions; the default ages the object and retires it past its lifetime.
    virtual void think();
    // Draws into target.
    virtual void draw();
    // Records a collision with other by setting the bit of other's type.
    virtual void hit(GameObject& other);

    // Every position operation recomputes the integer copies and marks the bounds for recomputation.
    void setPosition(float newX, float newY, float newZ);
    void setPosition(const Vec3& position);
    void setXY(float newX, float newY);
    void addPosition(float dx, float dy, float dz);
    void addPosition(const Vec3& delta);
    void addXY(float dx, float dy);

    // Row of the scene's group grid, 0..6.
    std::int32_t category = 0;
    // Column of the group grid, 0..15; also the bit this object sets in a partner's hit mask.
    std::int32_t type = 0;
    bool visible = true;
    bool collidable = false;
    // Finished: no longer drawn, and removed from every scene list at the next sweep.
    bool dead = false;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // x, y and z truncated toward zero; all pixel work uses these.
    std::int32_t ix = 0;
    std::int32_t iy = 0;
    std::int32_t iz = 0;
    // Ticks the object may live before think marks it dead.
    std::uint32_t lifetime = forever;
    bool boundsDirty = true;
    std::uint32_t age = 0;
    // One bit per partner type hit during the current tick.
    std::uint32_t hitMask = 0;
    // Not owned; the frame buffer unless the object draws elsewhere.
    Image32* target = nullptr;
    // Number of list nodes holding the object.
    std::int32_t refCount = 0;

private:
    void positionChanged();
};
