/*
 * Tests ObjectList, a list with one built-in cursor that holds a counted reference to each object
 * and deletes an object when its last reference goes. Fixture objects write their events to a
 * shared log, from which the tests read the order of calls and of destruction. Walking a list
 * moves its cursor, so cursor checks come before any call to names(). Ownership is checked by
 * putting one object into two lists and watching refCount as each lets go.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "TrackedObject.h"
#include "objects/ObjectList.h"

namespace
{
// The names of a list's objects in list order, walked through the list's own cursor.
std::vector<std::string> names(ObjectList& list)
{
    // The walk leaves the list's cursor past the end, so a caller that still needs its position
    // must check or save it first.
    std::vector<std::string> result;
    for (GameObject* o = list.first(); o != nullptr; o = list.nextObject())
        result.push_back(static_cast<TrackedObject*>(o)->name);
    return result;
}

std::vector<std::string> destroyed(const std::vector<std::string>& log)
{
    std::vector<std::string> result;
    for (const std::string& entry : log)
    {
        // The suffix has 10 characters, so \"A.destroyed\" gives \"A\". The result keeps the order
        // in which the objects were destroyed.
        if (entry.ends_with(".destroyed"))
            result.push_back(entry.substr(0, entry.size() - 10));
    }
    return result;
}

class ObjectListTest : public ::testing::Test
{
protected:
    // The new object starts with a refCount of 0 and belongs to nobody until a list takes it; from
    // then on the lists delete it.
    TrackedObject* make(const std::string& name, float z = 0.0f) { return new TrackedObject(log, name, z); }

    // Appends new objects of depth 0 with these names.
    void fill(ObjectList& list, std::initializer_list<const char*> objectNames)
    {
        for (const char* name : objectNames)
            list.pushBack(make(name));
    }

    // As a fixture member the log outlives the lists declared in a test body, so objects destroyed
    // with those lists can still write to it.
    std::vector<std::string> log;
};

TEST_F(ObjectListTest, EmptyListHasNothingUnderTheCursor)
{
    ObjectList list;
    EXPECT_EQ(list.first(), nullptr);
    EXPECT_FALSE(list.next());
    EXPECT_EQ(list.nextObject(), nullptr);
    EXPECT_EQ(list.removeAtCursor(), nullptr);
    EXPECT_EQ(list.count(), 0);
}

TEST_F(ObjectListTest, InsertionsPlaceObjectsAndTheCursorAsDocumented)
{
    ObjectList list;
    fill(list, {"A", "C"});
    EXPECT_EQ(static_cast<TrackedObject*>(list.current())->name, "C");

    // From here the cursor is on A. insertAfter() and insertBefore() leave it there, while
    // pushFront(), like pushBack() above, moves it to the new object.
    list.first();
    list.insertAfter(make("B"));
    EXPECT_EQ(static_cast<TrackedObject*>(list.current())->name, "A");
    list.insertBefore(make("front"));
    EXPECT_EQ(static_cast<TrackedObject*>(list.current())->name, "A");
    list.pushFront(make("first"));
    EXPECT_EQ(static_cast<TrackedObject*>(list.current())->name, "first");

    EXPECT_EQ(names(list), (std::vector<std::string>{"first", "front", "A", "B", "C"}));
    EXPECT_EQ(list.count(), 5);
}

TEST_F(ObjectListTest, InsertWithCursorOffTheListGoesFirstAndTakesTheCursor)
{
    ObjectList list;
    fill(list, {"A", "B"});
    list.first();
    list.next();
    // The cursor was on B, the last object, so this step takes it off the list and leaves no
    // position to insert beside.
    ASSERT_FALSE(list.next());

    list.insertAfter(make("X"));
    EXPECT_EQ(static_cast<TrackedObject*>(list.current())->name, "X");
    // X took the cursor, so it has to be run off the end again before insertBefore() can be tried
    // in the same state.
    while (list.next())
    {
    }
    list.insertBefore(make("Y"));
    EXPECT_EQ(static_cast<TrackedObject*>(list.current())->name, "Y");
    EXPECT_EQ(names(list), (std::vector<std::string>{"Y", "X", "A", "B"}));
}

TEST_F(ObjectListTest, SharedObjectDiesWithItsLastReference)
{
    ObjectList first;
    ObjectList second;
    TrackedObject* shared = make("S");
    first.pushBack(shared);
    second.pushBack(shared);
    EXPECT_EQ(shared->refCount, 2);

    EXPECT_TRUE(first.remove(shared));
    EXPECT_EQ(shared->refCount, 1);
    EXPECT_TRUE(destroyed(log).empty());

    EXPECT_TRUE(second.remove(shared));
    EXPECT_EQ(destroyed(log), std::vector<std::string>{"S"});
}

TEST_F(ObjectListTest, RemoveFindsTheObjectAndLeavesTheCursorOnItsSuccessor)
{
    ObjectList list;
    fill(list, {"A", "B", "C"});
    GameObject* a = list.first();
    GameObject* b = list.nextObject();

    // The cursor already stands on B here, so removing A must search the list and not simply take
    // what is under the cursor.
    EXPECT_TRUE(list.remove(a));
    EXPECT_EQ(list.current(), b);
    EXPECT_EQ(names(list), (std::vector<std::string>{"B", "C"}));

    // This object lives on the stack with no references. A failed remove() must not release it,
    // since deleting it would be an error.
    TrackedObject outsider(log, "outsider");
    EXPECT_FALSE(list.remove(&outsider));
    EXPECT_EQ(names(list), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(outsider.refCount, 0);
}

TEST_F(ObjectListTest, RemoveAtCursorReturnsTheObjectOnlyWhileOtherListsHoldIt)
{
    ObjectList list;
    ObjectList other;
    TrackedObject* kept = make("kept");
    other.pushBack(kept);
    list.pushBack(make("gone"));
    list.pushBack(kept);

    list.first();
    // No other list holds \"gone\", so it is deleted here and the list returns null instead of a
    // dangling pointer. The cursor moves on to \"kept\".
    EXPECT_EQ(list.removeAtCursor(), nullptr);
    EXPECT_EQ(destroyed(log), std::vector<std::string>{"gone"});
    EXPECT_EQ(list.current(), kept);

    EXPECT_EQ(list.removeAtCursor(), kept);
    EXPECT_EQ(list.current(), nullptr);
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(kept->refCount, 1);
}

TEST_F(ObjectListTest, ListIsConsistentWhileARemovedObjectIsDestroyed)
{
    // Walks the list from inside its own destructor. The removed node must be unlinked and the
    // count lowered before the object is released, or the walk would meet a half-destroyed object.
    struct Inspector : TrackedObject
    {
        Inspector(std::vector<std::string>& log, ObjectList& list) : TrackedObject(log, "inspector"), list(list) {}
        ~Inspector() override
        {
            countSeen = list.count();
            for (GameObject* o = list.first(); o != nullptr; o = list.nextObject())
                ++walked;
            *report = {countSeen, walked};
        }
        ObjectList& list;
        int countSeen = -1;
        int walked = 0;
        // The result goes to a pair owned by the test, because the inspector's own fields are gone
        // by the time it is checked.
        std::pair<int, int>* report = nullptr;
    };
    ObjectList list;
    std::pair<int, int> seen{-1, -1};
    auto* inspector = new Inspector(log, list);
    inspector->report = &seen;
    list.pushBack(make("A"));
    list.pushBack(inspector);
    list.pushBack(make("B"));

    // Of the three objects A and B remain, so both the count and the walk must give 2.
    EXPECT_TRUE(list.remove(inspector));
    EXPECT_EQ(seen, std::make_pair(2, 2));
}

TEST_F(ObjectListTest, SweepDeadKeepsTheLivingInOrder)
{
    ObjectList list;
    ObjectList elsewhere;
    fill(list, {"live1", "dead1", "dead2", "live2", "deadShared"});
    for (GameObject* o = list.first(); o != nullptr; o = list.nextObject())
    {
        auto* tracked = static_cast<TrackedObject*>(o);
        tracked->dead = tracked->name.starts_with("dead");
        // The second reference keeps this object alive through the sweep. Pushing it onto another
        // list does not disturb the cursor of the walk in progress.
        if (tracked->name == "deadShared")
            elsewhere.pushBack(tracked);
    }

    list.sweepDead();
    EXPECT_EQ(names(list), (std::vector<std::string>{"live1", "live2"}));
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(destroyed(log), (std::vector<std::string>{"dead1", "dead2"}));
    EXPECT_EQ(elsewhere.first()->refCount, 1);
}

TEST_F(ObjectListTest, InsertSortedKeepsDescendingDepthAndGoesInFrontOfEqualDepths)
{
    struct Case
    {
        const char* description;
        std::vector<float> depths;
        float newDepth;
        std::vector<std::string> expected;
    };
    // The new object goes in front of the first one that is not deeper. With depth 200 it passes
    // 300 and stops at the old 200; with 50 it passes everything and is appended.
    const Case cases[] = {
        {"equal depth goes first", {300, 200, 100}, 200, {"300", "new", "200", "100"}},
        {"smallest is appended", {300, 200, 100}, 50, {"300", "200", "100", "new"}},
        {"largest is first", {300, 200, 100}, 400, {"new", "300", "200", "100"}},
        {"in front of all equals", {200, 200}, 200, {"new", "200", "200"}},
        {"empty list", {}, 7, {"new"}},
    };
    for (const Case& c : cases)
    {
        ObjectList list;
        for (float depth : c.depths)
            list.pushBack(make(std::to_string(static_cast<int>(depth)), depth));
        list.insertSorted(make("new", c.newDepth));
        EXPECT_EQ(names(list), c.expected) << c.description;
        EXPECT_EQ(list.count(), static_cast<int>(c.expected.size())) << c.description;
    }
}

TEST_F(ObjectListTest, SortByDepthIsStableAndOnlyRelinks)
{
    struct Case
    {
        std::vector<std::pair<const char*, float>> objects;
        std::vector<std::string> expected;
    };
    // Unlike insertSorted(), equal depths keep their earlier order: A3 x9 B3 y9 C3 becomes x y A B
    // C.
    const Case cases[] = {
        {{{"0", 0}, {"1", 1}, {"5", 5}}, {"5", "1", "0"}},
        {{{"A", 2}, {"B", 2}, {"low", 1}}, {"A", "B", "low"}},
        {{{"low", 1}, {"A", 2}, {"B", 2}}, {"A", "B", "low"}},
        {{{"A", 3}, {"x", 9}, {"B", 3}, {"y", 9}, {"C", 3}}, {"x", "y", "A", "B", "C"}},
        {{{"only", 4}}, {"only"}},
        {{}, {}},
    };
    for (const Case& c : cases)
    {
        ObjectList list;
        for (const auto& [name, depth] : c.objects)
            list.pushBack(make(name, depth));
        list.sortByDepth();
        EXPECT_EQ(names(list), c.expected);
        EXPECT_EQ(list.count(), static_cast<int>(c.expected.size()));
        // A count still at 1 shows that sorting neither took an extra reference nor dropped one
        // while moving the nodes.
        for (GameObject* o = list.first(); o != nullptr; o = list.nextObject())
            EXPECT_EQ(o->refCount, 1);
    }
}

TEST_F(ObjectListTest, ClearAndDestructionReleaseOnlyTheirOwnReferences)
{
    // Declared outside the block so that it outlives the other list and still holds the shared
    // objects when that one is destroyed.
    ObjectList survivor;
    {
        ObjectList list;
        fill(list, {"own1", "own2"});
        TrackedObject* shared = make("shared");
        list.pushBack(shared);
        survivor.pushBack(shared);
        TrackedObject* another = make("another");
        list.pushBack(another);
        survivor.pushBack(another);

        list.clear();
        EXPECT_EQ(list.count(), 0);
        EXPECT_EQ(list.first(), nullptr);
        EXPECT_EQ(destroyed(log), (std::vector<std::string>{"own1", "own2"}));
        EXPECT_EQ(shared->refCount, 1);

        // A cleared list can be filled again. The shared object is back at two references, and the
        // list's destructor must give up just one of them.
        list.pushBack(shared);
        list.pushBack(make("own3"));
    }
    EXPECT_EQ(destroyed(log), (std::vector<std::string>{"own1", "own2", "own3"}));
    EXPECT_EQ(names(survivor), (std::vector<std::string>{"shared", "another"}));
    EXPECT_EQ(survivor.first()->refCount, 1);
}

TEST_F(ObjectListTest, SavedCursorSurvivesAnInnerScan)
{
    ObjectList list;
    fill(list, {"A", "B", "C"});
    std::vector<std::string> pairs;
    for (GameObject* outer = list.first(); outer != nullptr; outer = list.nextObject())
    {
        // Both loops use the list's single cursor, and the inner one ends with it off the list.
        // The outer loop can step on only from the saved position.
        list.saveCursor();
        for (GameObject* inner = list.first(); inner != nullptr; inner = list.nextObject())
            pairs.push_back(static_cast<TrackedObject*>(outer)->name + static_cast<TrackedObject*>(inner)->name);
        list.restoreCursor();
    }
    EXPECT_EQ(pairs, (std::vector<std::string>{"AA", "AB", "AC", "BA", "BB", "BC", "CA", "CB", "CC"}));
}

TEST_F(ObjectListTest, SavedCursorOnARemovedNodeMovesToItsSuccessor)
{
    ObjectList list;
    fill(list, {"A", "B", "C"});
    list.first();
    list.next();
    // The saved cursor and the live one both end up on B. Removing B frees its node, so the saved
    // position must move to C or restoring it would point at freed memory.
    list.saveCursor();
    list.first();
    list.next();
    list.removeAtCursor();

    list.restoreCursor();
    ASSERT_NE(list.current(), nullptr);
    EXPECT_EQ(static_cast<TrackedObject*>(list.current())->name, "C");
}

TEST_F(ObjectListTest, BulkOperationsVisitInListOrder)
{
    ObjectList list;
    fill(list, {"A", "B"});
    // A dead object is still moved and still thinks, but drawAll() skips it.
    static_cast<TrackedObject*>(list.first())->dead = true;
    log.clear();

    list.moveAll();
    list.thinkAll();
    list.drawAll();
    // moveAll() finishes one object, move and then resetHits, before the next, while thinking
    // starts after all have moved.
    EXPECT_EQ(log, (std::vector<std::string>{"A.move", "A.resetHits", "B.move", "B.resetHits", "A.think", "B.think",
                                             "B.draw"}));
}
}
