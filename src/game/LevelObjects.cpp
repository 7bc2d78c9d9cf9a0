/*
 * Creates customers and glasses and enters them in the scene and the level's lists. Customers join
 * the roster at the back and glasses at the front, so glasses come before customers there.
 */
#include "game/LevelObjects.h"

#include "game/Customer.h"
#include "game/GameWideValues.h"
#include "game/Glass.h"
#include "objects/Scene.h"

namespace
{
bool isCounter(std::int32_t counter)
{
    return counter >= 0 && counter < barCount;
}
}

Customer* addCustomerToLevel(GameWideValues& values, Scene& scene, AnimationSet* animation, std::int32_t index,
                             std::int32_t kind)
{
    if (index < 0)
        return nullptr;
    auto* customer = new Customer(values, animation, index, kind);
    scene.add(customer);
    values.levelRoster.pushBack(customer);
    return customer;
}

Glass* addGlassToLevel(GameWideValues& values, Scene& scene, AnimationSet* animation, std::int32_t counter)
{
    // The counter indexes both the glass's position table and glassesOnBar, so 4 or -1 must stop
    // here, before anything is built.
    if (!isCounter(counter))
        return nullptr;
    auto* glass = new Glass(values, animation, counter);
    scene.add(glass);
    values.levelRoster.pushFront(glass);
    values.glassesOnBar[counter].pushFront(glass);
    return glass;
}

void clearLevelLists(GameWideValues& values)
{
    for (ObjectList& glasses : values.glassesOnBar)
        glasses.clear();
    values.levelRoster.clear();
}
