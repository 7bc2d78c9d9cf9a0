#pragma once

#include <array>
#include <cstdint>

#include "gfx/Palette.h"
#include "objects/ObjectList.h"

class GameObject;

// One screen state of the game and everything in it. The scene shares its objects with other
// lists by reference count: the main list in descending depth, which is stepped and drawn; a grid
// of group lists by category and type, used to find objects and to detect collisions; a pending
// list, so that objects added during a tick join at the next step; and a permanent list that a
// reset puts back.
class Scene
{
public:
    static constexpr int categoryCount = 7;
    static constexpr int typeCount = 16;

    // Starts frozen for one step, with the default palette and no collisions tested.
    Scene();
    virtual ~Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The object joins at the next step. One whose category is not 0..6 or whose type is not
    // 0..15 is never admitted.
    void add(GameObject* object);
    // As add, and reset brings it back.
    void addPermanent(GameObject* object);
    void admitPending();
    // Drops every object but the permanent ones, which are admitted again at once.
    void reset();
    // The next ticks + 1 steps do nothing.
    void freeze(std::int32_t ticks);
    // Null for indices outside the grid or an empty group.
    GameObject* firstInGroup(std::int32_t category, std::int32_t type);

    // One game tick: admit, sweep the dead, move, collide, think.
    void step();
    // Draws every live object, furthest back first.
    void draw();

    // Stops step right after admission.
    bool halted = false;
    // Read by the engine, which does not switch away from a frozen scene.
    bool frozen = true;
    bool moveEnabled = true;
    // Runs the collision pass and think.
    bool thinkEnabled = true;
    bool drawEnabled = true;
    Palette palette;
    // Steps performed, frozen ones not counted; stops at the top.
    std::uint32_t tickCount = 0;
    ObjectList objects;
    ObjectList permanent;
    ObjectList pending;
    std::array<std::array<ObjectList, typeCount>, categoryCount> groups;
    // Bit j of entry i: sprites of type i are tested against sprites of type j. Only j >= i is
    // looked at.
    std::array<std::uint32_t, typeCount> collisionMatrix{};
    std::int32_t freezeTicks = 0;

private:
    void admit(GameObject* object);
    void collide();
    static void collideWith(ObjectList& group, GameObject& object);
};
