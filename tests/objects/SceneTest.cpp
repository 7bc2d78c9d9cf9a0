/*
 * Tests the Scene life cycle. add() parks an object in the pending list, and a running step sweeps
 * the dead, admits what is pending into the depth-sorted main list and a group chosen by category
 * and type, then moves, collides and thinks. draw() is a separate call that sorts by depth and
 * skips the dead. A new scene is frozen for its first step, so tests spend one before expecting
 * activity. Most tests compare a log of object events, and the collision tests record partners
 * instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FrameSets.h"
#include "TrackedObject.h"
#include "objects/Scene.h"
#include "objects/Sprite.h"

namespace
{
std::vector<std::string> names(ObjectList& list)
{
    std::vector<std::string> result;
    for (GameObject* o = list.first(); o != nullptr; o = list.nextObject())
        result.push_back(static_cast<TrackedObject*>(o)->name);
    return result;
}

bool contains(const std::vector<std::string>& log, const std::string& entry)
{
    return std::find(log.begin(), log.end(), entry) != log.end();
}

class SceneTest : public ::testing::Test
{
protected:
    TrackedObject* make(const std::string& name, float z = 0.0f) { return new TrackedObject(log, name, z); }

    // A scene past its initial one-step freeze.
    void startRunning(Scene& scene) { scene.step(); }

    std::vector<std::string> log;
};

TEST_F(SceneTest, StepSweepsMovesCollidesThenThinksInDepthOrder)
{
    Scene scene;
    startRunning(scene);
    scene.add(make("near", 10.0f));
    scene.add(make("far", 300.0f));
    TrackedObject* doomed = make("doomed", 50.0f);
    scene.add(doomed);
    // Admits all three objects, so that the death marked next is met by the sweep of the following
    // step.
    scene.step();
    doomed->dead = true;
    log.clear();

    scene.step();
    // \"doomed\" goes before anything moves and so logs no move of its own. \"far\" comes first
    // though it was added second, because the main list runs from the greatest depth down.
    EXPECT_EQ(log, (std::vector<std::string>{"doomed.destroyed", "far.move", "far.resetHits", "near.move",
                                             "near.resetHits", "far.think", "near.think"}));
}

TEST_F(SceneTest, ObjectsAddedDuringATickJoinAtTheNextStep)
{
    // Adds a child while the scene is walking its objects to let them think. The child waits in
    // the pending list, so the list being walked does not change.
    struct Spawner : TrackedObject
    {
        Spawner(std::vector<std::string>& log, Scene& scene) : TrackedObject(log, "spawner"), scene(scene) {}
        void think() override
        {
            TrackedObject::think();
            if (!spawned)
                scene.add(new TrackedObject(log, "child"));
            spawned = true;
        }
        Scene& scene;
        bool spawned = false;
    };
    Scene scene;
    startRunning(scene);
    scene.add(new Spawner(log, scene));
    scene.step();
    // Drawing does not admit pending objects, so the child stays unseen until the next step.
    scene.draw();
    EXPECT_FALSE(contains(log, "child.move"));
    EXPECT_FALSE(contains(log, "child.draw"));
    EXPECT_EQ(scene.objects.count(), 1);

    log.clear();
    scene.step();
    scene.draw();
    EXPECT_TRUE(contains(log, "child.move"));
    EXPECT_TRUE(contains(log, "child.think"));
    EXPECT_TRUE(contains(log, "child.draw"));
    EXPECT_EQ(scene.objects.count(), 2);
}

TEST_F(SceneTest, FreezeSkipsTicksPlusOneSteps)
{
    struct Case
    {
        int ticks;
        int skipped;
    };
    const Case cases[] = {{0, 1}, {3, 4}, {20, 21}};
    for (const Case& c : cases)
    {
        Scene scene;
        startRunning(scene);
        scene.add(make("o"));
        scene.freeze(c.ticks);
        log.clear();
        for (int i = 0; i < c.skipped; ++i)
        {
            // The flag must be set before each skipped step; the last one is left unchecked here,
            // and the flag must be clear after it.
            EXPECT_TRUE(scene.frozen || i == c.skipped - 1) << c.ticks;
            scene.step();
        }
        EXPECT_FALSE(scene.frozen) << c.ticks;
        // The step in startRunning() was itself a frozen one, so no tick has been counted yet in
        // this scene.
        EXPECT_EQ(scene.tickCount, 0u) << c.ticks;
        EXPECT_TRUE(log.empty()) << c.ticks;
        // A frozen step does not even admit: the object is still pending and enters at the first
        // step that runs.
        EXPECT_EQ(scene.pending.count(), 1) << c.ticks;

        scene.step();
        EXPECT_EQ(scene.tickCount, 1u) << c.ticks;
        EXPECT_TRUE(contains(log, "o.think")) << c.ticks;
    }
}

TEST_F(SceneTest, NewSceneIsFrozenForItsFirstStepOnly)
{
    Scene scene;
    EXPECT_TRUE(scene.frozen);
    scene.step();
    EXPECT_FALSE(scene.frozen);
    EXPECT_EQ(scene.tickCount, 0u);
    scene.step();
    EXPECT_EQ(scene.tickCount, 1u);
}

TEST_F(SceneTest, TickCountStopsAtTheTop)
{
    Scene scene;
    startRunning(scene);
    // The first step reaches 0xFFFFFFFF and the second must hold it there instead of wrapping to
    // 0.
    scene.tickCount = 0xFFFFFFFEu;
    scene.step();
    scene.step();
    EXPECT_EQ(scene.tickCount, 0xFFFFFFFFu);
}

TEST_F(SceneTest, ExpiredObjectIsNotDrawnAndLeavesAtTheNextStep)
{
    Scene scene;
    startRunning(scene);
    TrackedObject* brief = make("brief");
    brief->type = 3;
    // With lifetime 0 the first think kills the object, after that step's sweep has already run.
    brief->lifetime = 0;
    scene.add(brief);
    scene.step();
    ASSERT_TRUE(brief->dead);
    // The main list and the group each hold one reference, so a dead object can still be found in
    // its group until the next sweep.
    EXPECT_EQ(brief->refCount, 2);
    EXPECT_EQ(scene.firstInGroup(0, 3), brief);

    log.clear();
    scene.draw();
    EXPECT_TRUE(log.empty());

    scene.step();
    // The destruction is the sole entry: the sweep drops the object from both lists before the
    // move phase could reach it.
    EXPECT_EQ(log, std::vector<std::string>{"brief.destroyed"});
    EXPECT_EQ(scene.objects.count(), 0);
    EXPECT_EQ(scene.firstInGroup(0, 3), nullptr);
}

TEST_F(SceneTest, SweepLeavesObjectsHeldByTheGameAlive)
{
    Scene scene;
    startRunning(scene);
    // The roster is a third owner. The sweep gives up the scene's two references and leaves this
    // one, so the customer lives on.
    ObjectList roster;
    TrackedObject* customer = make("customer");
    roster.pushBack(customer);
    scene.add(customer);
    scene.step();
    customer->dead = true;
    scene.step();
    EXPECT_EQ(customer->refCount, 1);
    EXPECT_FALSE(contains(log, "customer.destroyed"));
}

TEST_F(SceneTest, SwitchesSelectThePhases)
{
    struct Case
    {
        const char* description;
        bool halted;
        bool moveEnabled;
        bool thinkEnabled;
        bool drawEnabled;
        std::vector<std::string> expected;
    };
    // Halting skips moving and thinking but still admits the object, or it could not be drawn.
    // Without the move phase resetHits is skipped too, because moving an object includes it.
    const Case cases[] = {
        {"halted", true, true, true, true, {"o.draw"}},
        {"no move", false, false, true, true, {"o.think", "o.draw"}},
        {"no think", false, true, false, true, {"o.move", "o.resetHits", "o.draw"}},
        {"no draw", false, true, true, false, {"o.move", "o.resetHits", "o.think"}},
    };
    for (const Case& c : cases)
    {
        Scene scene;
        startRunning(scene);
        scene.halted = c.halted;
        scene.moveEnabled = c.moveEnabled;
        scene.thinkEnabled = c.thinkEnabled;
        scene.drawEnabled = c.drawEnabled;
        scene.add(make("o"));
        // Destroying the previous case's scene logged a destruction, which has to be dropped
        // before this case is measured.
        log.clear();
        scene.step();
        scene.draw();
        EXPECT_EQ(log, c.expected) << c.description;
        EXPECT_EQ(scene.objects.count(), 1) << c.description;
        log.clear();
    }
}

TEST_F(SceneTest, DrawsFurthestBackFirstAndSkipsTheDead)
{
    Scene scene;
    startRunning(scene);
    scene.add(make("10", 10.0f));
    scene.add(make("300", 300.0f));
    scene.add(make("200", 200.0f));
    TrackedObject* gone = make("gone", 250.0f);
    scene.add(gone);
    // Admits without running a step, so the objects are sorted into place but have not moved or
    // aged.
    scene.admitPending();
    gone->dead = true;

    log.clear();
    scene.draw();
    EXPECT_EQ(log, (std::vector<std::string>{"300.draw", "200.draw", "10.draw"}));
}

TEST_F(SceneTest, DrawRestoresDepthOrderAfterObjectsMove)
{
    Scene scene;
    startRunning(scene);
    TrackedObject* a = make("a", 1.0f);
    TrackedObject* b = make("b", 2.0f);
    scene.add(a);
    scene.add(b);
    scene.admitPending();
    // Admission put b in front of a. Raising a to depth 5 changes no links in the list, so draw()
    // has to sort again to show a first.
    a->setPosition(0.0f, 0.0f, 5.0f);
    log.clear();
    scene.draw();
    EXPECT_EQ(log, (std::vector<std::string>{"a.draw", "b.draw"}));
}

TEST_F(SceneTest, AdmissionFillsTheMainListAndTheObjectsGroup)
{
    Scene scene;
    TrackedObject* o = make("o", 5.0f);
    o->category = 2;
    o->type = 7;
    scene.add(o);
    // The one reference belongs to the pending list. Admission gives that up and takes two, for
    // the main list and the group, hence 2 below.
    EXPECT_EQ(o->refCount, 1);
    scene.admitPending();
    EXPECT_EQ(scene.pending.count(), 0);
    EXPECT_EQ(scene.firstInGroup(2, 7), o);
    EXPECT_EQ(names(scene.objects), std::vector<std::string>{"o"});
    EXPECT_EQ(o->refCount, 2);
}

TEST_F(SceneTest, ObjectsOutsideTheGroupGridAreNeverAdmitted)
{
    struct Case
    {
        int category;
        int type;
    };
    // Each case is one step outside the grid, which takes categories 0 to 6 and types 0 to 15.
    const Case cases[] = {{7, 0}, {-1, 0}, {0, 16}, {0, -1}};
    for (const Case& c : cases)
    {
        Scene scene;
        TrackedObject* stray = make("stray");
        stray->category = c.category;
        stray->type = c.type;
        scene.add(stray);
        log.clear();
        scene.admitPending();
        EXPECT_EQ(scene.objects.count(), 0) << c.category << "," << c.type;
        // The pending list held the stray's one reference, so dropping it there destroys the
        // object.
        EXPECT_EQ(log, std::vector<std::string>{"stray.destroyed"});
    }
}

TEST_F(SceneTest, FirstInGroupRejectsIndicesOutsideTheGrid)
{
    Scene scene;
    TrackedObject* corner = make("corner");
    corner->category = 6;
    corner->type = 15;
    scene.add(corner);
    scene.admitPending();
    EXPECT_EQ(scene.firstInGroup(6, 15), corner);
    EXPECT_EQ(scene.firstInGroup(7, 0), nullptr);
    EXPECT_EQ(scene.firstInGroup(0, 16), nullptr);
    EXPECT_EQ(scene.firstInGroup(-1, 0), nullptr);
    EXPECT_EQ(scene.firstInGroup(0, -1), nullptr);
    // This cell is inside the grid but empty, and it gives null just as an index outside does.
    EXPECT_EQ(scene.firstInGroup(6, 14), nullptr);
}

TEST_F(SceneTest, ResetKeepsOnlyPermanentObjectsAndAdmitsThemAtOnce)
{
    Scene scene;
    startRunning(scene);
    TrackedObject* backdrop = make("backdrop", 1000.0f);
    TrackedObject* counter = make("counter", 1.0f);
    counter->type = 2;
    scene.addPermanent(backdrop);
    scene.addPermanent(counter);
    scene.add(make("customer", 100.0f));
    scene.step();
    // Added after the step, so it is still pending at the reset while \"customer\" is already in
    // the main list. That covers both places an object can be dropped from.
    scene.add(make("waiting", 50.0f));

    scene.reset();
    std::vector<std::string> destroyed;
    for (const std::string& entry : log)
    {
        if (entry.ends_with(".destroyed"))
            destroyed.push_back(entry);
    }
    EXPECT_EQ(destroyed, (std::vector<std::string>{"waiting.destroyed", "customer.destroyed"}));
    EXPECT_EQ(scene.pending.count(), 0);
    EXPECT_EQ(names(scene.objects), (std::vector<std::string>{"backdrop", "counter"}));
    EXPECT_EQ(scene.firstInGroup(0, 2), counter);
    // The three references are the permanent list, the main list and the group, so the permanent
    // objects were admitted without waiting for a step.
    EXPECT_EQ(backdrop->refCount, 3);
    EXPECT_EQ(counter->refCount, 3);
}

// A sprite that records every hit it receives.
class HitRecorder : public Sprite
{
public:
    // The set is borrowed. Several sprites share one, and the tests keep it in a unique_ptr
    // declared before the scene so that it outlives them.
    HitRecorder(AnimationSet* set, std::int32_t spriteType) : Sprite(set) { type = spriteType; }
    void hit(GameObject& other) override
    {
        // The base call keeps hitMask and hitLatch up to date, which the tests read beside the
        // partner list.
        Sprite::hit(other);
        partners.push_back(&other);
    }
    std::vector<GameObject*> partners;
};

TEST(SceneCollisions, MatrixSelectsWhichPairsAreTested)
{
    struct Case
    {
        const char* description;
        int entry;
        int bit;
        int firstType;
        int secondType;
        float secondX;
        std::size_t hitsEach;
    };
    // Frames are 10 x 6; the first sprite stands at x 100, so a partner at x 109 shares its edge column.
    const Case cases[] = {
        {"types 1 and 2 through entry 1", 1, 2, 1, 2, 109, 1},
        {"the lower type's entry only", 2, 1, 1, 2, 109, 0},
        {"same type from both sides", 1, 1, 1, 1, 109, 2},
        {"types 2 and 5", 2, 5, 5, 2, 105, 1},
        {"entry 5 bit 2 is ignored", 5, 2, 5, 2, 105, 0},
        {"apart", 1, 2, 1, 2, 110, 0},
        {"types 0 and 15", 0, 15, 0, 15, 100, 1},
        {"unused high bits", 15, 31, 15, 15, 100, 0},
    };
    auto set = setOf(solidFrame(10, 6));
    for (const Case& c : cases)
    {
        Scene scene;
        scene.step();
        scene.collisionMatrix[c.entry] = 1u << c.bit;
        auto* first = new HitRecorder(set.get(), c.firstType);
        auto* second = new HitRecorder(set.get(), c.secondType);
        first->setXY(100.0f, 50.0f);
        second->setXY(c.secondX, 50.0f);
        scene.add(first);
        scene.add(second);
        scene.step();

        EXPECT_EQ(first->partners.size(), c.hitsEach) << c.description;
        EXPECT_EQ(second->partners.size(), c.hitsEach) << c.description;
        EXPECT_EQ(first->hitLatch, c.hitsEach > 0) << c.description;
        EXPECT_EQ(second->hitLatch, c.hitsEach > 0) << c.description;
        for (GameObject* partner : first->partners)
            EXPECT_EQ(partner, second) << c.description;
        for (GameObject* partner : second->partners)
            EXPECT_EQ(partner, first) << c.description;
        if (c.hitsEach > 0)
        {
            // The mask can still be read after the step, because it is cleared by the move phase
            // of the next one.
            EXPECT_NE(first->hitMask & (1u << c.secondType), 0u) << c.description;
        }
    }
}

TEST(SceneCollisions, OnlyCollidableSpritesTakePart)
{
    auto set = setOf(solidFrame(10, 6));
    Scene scene;
    scene.step();
    // Type 1 is set to collide with itself and all three sprites stand in the same place, so only
    // the flag and the category keep them apart. The empty list of \"solid\" also shows that a
    // sprite is not tested against itself.
    scene.collisionMatrix[1] = 1u << 1;
    auto* solid = new HitRecorder(set.get(), 1);
    auto* ghost = new HitRecorder(set.get(), 1);
    auto* picture = new HitRecorder(set.get(), 1);
    ghost->collidable = false;
    picture->category = 2;
    scene.add(solid);
    scene.add(ghost);
    scene.add(picture);
    scene.step();
    EXPECT_TRUE(solid->partners.empty());
    EXPECT_TRUE(ghost->partners.empty());
    EXPECT_TRUE(picture->partners.empty());
}

TEST(SceneCollisions, HitsAreSeenByThinkAndClearedByTheNextMove)
{
    struct Watcher : HitRecorder
    {
        using HitRecorder::HitRecorder;
        void think() override
        {
            HitRecorder::think();
            // Records the mask as it stands while thinking, after the collision phase of the same
            // step.
            masksSeen.push_back(hitMask);
        }
        std::vector<std::uint32_t> masksSeen;
    };
    auto set = setOf(solidFrame(10, 6));
    Scene scene;
    scene.step();
    scene.collisionMatrix[1] = 1u << 3;
    auto* watcher = new Watcher(set.get(), 1);
    auto* other = new HitRecorder(set.get(), 3);
    scene.add(watcher);
    scene.add(other);
    scene.step();
    // Set after the first step, so the two overlap once. The next move carries \"other\" beyond
    // the 10-pixel frame, and the watcher, whose mask was cleared by its own move, sees 0.
    other->velocity = {50.0f, 0.0f, 0.0f};
    scene.step();
    EXPECT_EQ(watcher->masksSeen, (std::vector<std::uint32_t>{1u << 3, 0u}));
    // Unlike hitMask, the latch is not cleared by moving and still tells of the earlier hit.
    EXPECT_TRUE(watcher->hitLatch);
}
}
