#pragma once

#include <string>
#include <vector>

#include "objects/GameObject.h"

// A game object that writes what happens to it ("A.move", "A.destroyed", ...) into a shared log,
// so that tests can check call order and destruction.
class TrackedObject : public GameObject
{
public:
    TrackedObject(std::vector<std::string>& log, std::string name, float depth = 0.0f) : log(log), name(std::move(name))
    {
        setPosition(0.0f, 0.0f, depth);
    }
    ~TrackedObject() override { log.push_back(name + ".destroyed"); }

    void move() override { log.push_back(name + ".move"); }
    void resetHits() override
    {
        GameObject::resetHits();
        log.push_back(name + ".resetHits");
    }
    void think() override
    {
        GameObject::think();
        log.push_back(name + ".think");
    }
    void draw() override { log.push_back(name + ".draw"); }

    std::vector<std::string>& log;
    std::string name;
};
