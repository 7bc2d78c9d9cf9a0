/*
 * Gives scene objects their default position keeping, ageing and hit recording. The position
 * operations all end in positionChanged, so the integer copies follow the floats; writing x, y or
 * z directly leaves ix, iy, iz and boundsDirty as they were.
 */
#include "objects/GameObject.h"

#include <cmath>
#include <cstdint>

#include "gfx/FrameBuffer.h"

namespace
{
// Truncates toward zero; positions beyond the integer range stick at its ends instead of
// overflowing the conversion.
std::int32_t truncated(float value)
{
    if (std::isnan(value))
        return 0;
    // 2147483648 is exact as a float while INT32_MAX is not, so the limit is tested with >=.
    if (value >= 2147483648.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<std::int32_t>(value);
}
}

GameObject::GameObject() : target(&FrameBuffer::instance())
{
    setPosition(0.0f, 0.0f, 0.0f);
}

void GameObject::move() {}

void GameObject::resetHits()
{
    hitMask = 0;
}

void GameObject::think()
{
    ++age;
    // Holding age one below forever keeps it from wrapping to 0. With lifetime 3, the fourth call
    // marks the object dead.
    if (age == forever)
        age = maxAge;
    if (age > lifetime)
        dead = true;
}

void GameObject::draw() {}

void GameObject::hit(GameObject& other)
{
    hitMask |= 1u << (static_cast<std::uint32_t>(other.type) % 32u);
}

void GameObject::positionChanged()
{
    ix = truncated(x);
    iy = truncated(y);
    iz = truncated(z);
    boundsDirty = true;
}

void GameObject::setPosition(float newX, float newY, float newZ)
{
    x = newX;
    y = newY;
    z = newZ;
    positionChanged();
}

void GameObject::setPosition(const Vec3& position)
{
    setPosition(position.x, position.y, position.z);
}

void GameObject::setXY(float newX, float newY)
{
    x = newX;
    y = newY;
    positionChanged();
}

void GameObject::addPosition(float dx, float dy, float dz)
{
    setPosition(x + dx, y + dy, z + dz);
}

void GameObject::addPosition(const Vec3& delta)
{
    addPosition(delta.x, delta.y, delta.z);
}

void GameObject::addXY(float dx, float dy)
{
    setXY(x + dx, y + dy);
}
