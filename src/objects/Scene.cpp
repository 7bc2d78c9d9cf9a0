/*
 * Runs one game state tick by tick over lists that share the same objects. New objects wait in
 * pending until admit links them into the main list and one group; step then sweeps, moves,
 * collides and thinks, while draw sorts and paints separately. Each list holds its own reference,
 * so sweeping a dead object from one list does not free it while another still holds it.
 */
#include "objects/Scene.h"

#include "objects/GameObject.h"
#include "objects/Sprite.h"

namespace
{
constexpr std::int32_t spriteCategory = 1;

bool insideGrid(std::int32_t category, std::int32_t type)
{
    return category >= 0 && category < Scene::categoryCount && type >= 0 && type < Scene::typeCount;
}
}

Scene::Scene()
{
    freeze(0);
}

void Scene::add(GameObject* object)
{
    pending.pushBack(object);
}

void Scene::addPermanent(GameObject* object)
{
    permanent.pushBack(object);
    pending.pushBack(object);
}

// An object whose category or type lies outside the grid has no group to go into and is left out
// of the scene altogether rather than indexing past the grid.
void Scene::admit(GameObject* object)
{
    if (!insideGrid(object->category, object->type))
        return;
    objects.insertSorted(object);
    groups[object->category][object->type].pushBack(object);
}

void Scene::admitPending()
{
    for (GameObject* object = pending.first(); object != nullptr; object = pending.nextObject())
        admit(object);
    // Cleared only after admission, when the main list and the group hold their own references; an
    // object admit refused loses its pending one here.
    pending.clear();
}

void Scene::reset()
{
    pending.clear();
    objects.clear();
    for (auto& row : groups)
    {
        for (ObjectList& group : row)
            group.clear();
    }
    for (GameObject* object = permanent.first(); object != nullptr; object = permanent.nextObject())
        admit(object);
}

void Scene::freeze(std::int32_t ticks)
{
    frozen = true;
    freezeTicks = ticks;
}

GameObject* Scene::firstInGroup(std::int32_t category, std::int32_t type)
{
    if (!insideGrid(category, type))
        return nullptr;
    // This rewinds the group's own cursor, so a call during a scan of that group restarts the
    // scan.
    return groups[category][type].first();
}

void Scene::step()
{
    // The old flag decides, so the step that lifts the freeze still does nothing: freeze(2) skips
    // three steps and the fourth runs.
    const bool wasFrozen = frozen;
    if (freezeTicks != 0)
        --freezeTicks;
    else
        frozen = false;
    if (wasFrozen)
        return;

    if (tickCount != 0xFFFFFFFFu)
        ++tickCount;
    admitPending();
    if (halted)
        return;

    objects.sweepDead();
    for (auto& row : groups)
    {
        for (ObjectList& group : row)
            group.sweepDead();
    }
    // moveAll also calls resetHits, so it must come before collide records this tick's hits.
    if (moveEnabled)
        objects.moveAll();
    if (thinkEnabled)
    {
        collide();
        objects.thinkAll();
    }
}

// Entry i of the matrix is read from bit i upwards, so each pair of types is tested once, and a
// type paired with itself is tested from both sides.
void Scene::collide()
{
    auto& sprites = groups[spriteCategory];
    for (std::int32_t i = 0; i < typeCount; ++i)
    {
        // With bits 3 and 5 set in entry 2, the shift leaves binary 1010: j = 3 and j = 5 are
        // tested, then partners is 0 and the loop ends.
        std::uint32_t partners = collisionMatrix[i] >> i;
        for (std::int32_t j = i; partners != 0 && j < typeCount; ++j, partners >>= 1)
        {
            if ((partners & 1u) == 0)
                continue;
            ObjectList& group = sprites[i];
            for (GameObject* object = group.first(); object != nullptr; object = group.nextObject())
                collideWith(sprites[j], *object);
        }
    }
}

void Scene::collideWith(ObjectList& group, GameObject& object)
{
    // When a type is tested against itself, collide is scanning this same group with the same
    // cursor.
    group.saveCursor();
    for (GameObject* partner = group.first(); partner != nullptr; partner = group.nextObject())
    {
        if (partner == &object || !partner->collidable || !object.collidable)
            continue;
        auto* partnerSprite = dynamic_cast<Sprite*>(partner);
        auto* objectSprite = dynamic_cast<Sprite*>(&object);
        if (partnerSprite == nullptr || objectSprite == nullptr || !partnerSprite->overlaps(*objectSprite))
            continue;
        partnerSprite->hitLatch = true;
        partner->hit(object);
        objectSprite->hitLatch = true;
        object.hit(*partner);
    }
    group.restoreCursor();
}

void Scene::draw()
{
    if (!drawEnabled)
        return;
    // Depths may have changed since insertion, so the order is restored before painting.
    objects.sortByDepth();
    objects.drawAll();
}
