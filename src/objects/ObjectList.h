#pragma once

#include <cstdint>

class GameObject;

// A doubly linked list of shared game objects with one built-in cursor. Every node counts one
// reference on its object; the removal that drops an object's last reference destroys it. An object
// may sit in any number of lists at once.
//
// Iteration uses the list's own cursor: for (o = list.first(); o; o = list.nextObject()). A scan
// that may run inside another scan of the same list brackets itself with saveCursor and
// restoreCursor.
class ObjectList
{
public:
    ObjectList();
    virtual ~ObjectList();
    ObjectList(const ObjectList&) = delete;
    ObjectList& operator=(const ObjectList&) = delete;

    void rewind();
    bool next();
    GameObject* current() const;
    GameObject* first();
    GameObject* nextObject();
    void saveCursor();
    void restoreCursor();
    std::int32_t count() const { return nodeCount; }

    // pushFront and pushBack leave the cursor on the new node; insertAfter and insertBefore leave it
    // where it was, and act as pushFront while the cursor is off the list.
    void pushFront(GameObject* object);
    void pushBack(GameObject* object);
    void insertAfter(GameObject* object);
    void insertBefore(GameObject* object);
    // Keeps descending z: object goes before the first object whose z is not larger than its own.
    void insertSorted(GameObject* object);

    // Removes the cursor's node and moves the cursor to the node that followed. Returns the object,
    // or null when the cursor was off the list or the object was destroyed for lack of references.
    GameObject* removeAtCursor();
    // Removes the first node holding object; false when it is not in the list.
    bool remove(GameObject* object);
    void sweepDead();
    void clear();

    // For each object: move then resetHits.
    void moveAll();
    void thinkAll();
    // Draws every object that is not dead.
    void drawAll();
    // Stable: objects of equal z keep their relative order.
    void sortByDepth();

private:
    struct Node
    {
        Node* prev = nullptr;
        Node* next = nullptr;
        GameObject* object = nullptr;
    };

    void linkBefore(Node* successor, GameObject* object);
    // Drops one reference; true when that destroyed the object.
    static bool release(GameObject* object);

    Node* cursor = nullptr;
    Node* head;
    Node* tail;
    Node* savedCursor = nullptr;
    std::int32_t nodeCount = 0;
};
