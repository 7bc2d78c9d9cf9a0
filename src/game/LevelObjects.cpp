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

Customer* addCustomerToLevel(Scene& scene, AnimationSet* animation, std::int32_t index, std::int32_t kind)
{
    if (index < 0)
        return nullptr;
    auto* customer = new Customer(animation, index, kind);
    scene.add(customer);
    levelRoster.pushBack(customer);
    return customer;
}

Glass* addGlassToLevel(Scene& scene, AnimationSet* animation, std::int32_t counter)
{
    if (!isCounter(counter))
        return nullptr;
    auto* glass = new Glass(animation, counter);
    scene.add(glass);
    levelRoster.pushFront(glass);
    glassesOnBar[counter].pushFront(glass);
    return glass;
}

void clearLevelLists()
{
    for (ObjectList& glasses : glassesOnBar)
        glasses.clear();
    levelRoster.clear();
}
