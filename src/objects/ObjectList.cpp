/*
 * Keeps shared objects in a chain between two sentinel nodes, so linking and unlinking never meet
 * a null neighbour. Insertions go through linkBefore, which takes a reference; removeAtCursor and
 * clear give it back through release. Scans, removals and some insertions share one cursor, null
 * when off the list, so a call made during a scan can change where that scan goes on.
 */
#include "objects/ObjectList.h"

#include "objects/GameObject.h"

ObjectList::ObjectList() : head(new Node), tail(new Node)
{
    head->next = tail;
    tail->prev = head;
    // The tail points to itself so that head->next->next is valid on an empty list, where
    // sortByDepth starts.
    tail->next = tail;
}

ObjectList::~ObjectList()
{
    clear();
    delete head;
    delete tail;
}

void ObjectList::rewind()
{
    cursor = nodeCount == 0 ? nullptr : head->next;
}

bool ObjectList::next()
{
    if (cursor == nullptr)
        return false;
    cursor = cursor->next;
    if (cursor == tail)
    {
        cursor = nullptr;
        return false;
    }
    return true;
}

GameObject* ObjectList::current() const
{
    return cursor == nullptr ? nullptr : cursor->object;
}

GameObject* ObjectList::first()
{
    rewind();
    return current();
}

GameObject* ObjectList::nextObject()
{
    next();
    return current();
}

void ObjectList::saveCursor()
{
    // There is one slot: a second save before the restore overwrites the first.
    savedCursor = cursor;
}

void ObjectList::restoreCursor()
{
    cursor = savedCursor;
}

void ObjectList::linkBefore(Node* successor, GameObject* object)
{
    Node* node = new Node;
    node->object = object;
    node->prev = successor->prev;
    node->next = successor;
    successor->prev->next = node;
    successor->prev = node;
    ++nodeCount;
    ++object->refCount;
}

void ObjectList::pushFront(GameObject* object)
{
    linkBefore(head->next, object);
    cursor = head->next;
}

void ObjectList::pushBack(GameObject* object)
{
    linkBefore(tail, object);
    cursor = tail->prev;
}

void ObjectList::insertAfter(GameObject* object)
{
    if (cursor == nullptr)
    {
        pushFront(object);
        return;
    }
    linkBefore(cursor->next, object);
}

void ObjectList::insertBefore(GameObject* object)
{
    if (cursor == nullptr)
    {
        pushFront(object);
        return;
    }
    linkBefore(cursor, object);
}

void ObjectList::insertSorted(GameObject* object)
{
    for (Node* node = head->next; node != tail; node = node->next)
    {
        // Among equal depths the newcomer goes first: 5 inserted into 9, 5, 2 lands between 9 and
        // the old 5. This relies on the list already being in descending order.
        if (node->object->z <= object->z)
        {
            linkBefore(node, object);
            return;
        }
    }
    pushBack(object);
}

bool ObjectList::release(GameObject* object)
{
    --object->refCount;
    if (object->refCount > 0)
        return false;
    delete object;
    return true;
}

GameObject* ObjectList::removeAtCursor()
{
    if (cursor == nullptr)
        return nullptr;
    Node* node = cursor;
    GameObject* object = node->object;
    node->prev->next = node->next;
    node->next->prev = node->prev;
    // Calling nextObject after this skips the follower, since the cursor already stands on it.
    cursor = node->next == tail ? nullptr : node->next;
    // A saved position on the removed node moves on with the cursor instead of dangling.
    if (savedCursor == node)
        savedCursor = cursor;
    delete node;
    --nodeCount;
    // The object goes last, so that the list is consistent while its destructor runs.
    return release(object) ? nullptr : object;
}

bool ObjectList::remove(GameObject* object)
{
    for (Node* node = head->next; node != tail; node = node->next)
    {
        if (node->object == object)
        {
            // The search uses its own pointer, so the cursor moves only when the object is found.
            cursor = node;
            removeAtCursor();
            return true;
        }
    }
    return false;
}

void ObjectList::sweepDead()
{
    // Removal moves the cursor onto the following node, so only surviving nodes step it on.
    rewind();
    // nodeCount is read once, before removals lower it.
    for (std::int32_t visits = nodeCount; visits > 0 && cursor != nullptr; --visits)
    {
        if (cursor->object->dead)
            removeAtCursor();
        else
            next();
    }
}

void ObjectList::clear()
{
    Node* node = head->next;
    while (node != tail)
    {
        Node* following = node->next;
        release(node->object);
        delete node;
        node = following;
    }
    head->next = tail;
    tail->prev = head;
    cursor = nullptr;
    savedCursor = nullptr;
    nodeCount = 0;
}

void ObjectList::moveAll()
{
    for (GameObject* object = first(); object != nullptr; object = nextObject())
    {
        object->move();
        object->resetHits();
    }
}

void ObjectList::thinkAll()
{
    for (GameObject* object = first(); object != nullptr; object = nextObject())
        object->think();
}

void ObjectList::drawAll()
{
    for (GameObject* object = first(); object != nullptr; object = nextObject())
    {
        if (!object->dead)
            object->draw();
    }
}

void ObjectList::sortByDepth()
{
    // Insertion sort from the second node on; a list already in order costs one depth comparison
    // per node.
    Node* node = head->next->next;
    while (node != tail)
    {
        Node* following = node->next;
        // The strict < leaves equal depths alone. From 3, 7, 5 the 7 passes 3, then the 5 passes 3
        // and stops behind 7, giving 7, 5, 3.
        while (node->prev != head && node->prev->object->z < node->object->z)
        {
            Node* before = node->prev;
            // Swaps node with its predecessor by relinking alone, so a cursor stays with its
            // object. The outer links are set while node->next and before->prev still hold their
            // old values.
            before->prev->next = node;
            node->next->prev = before;
            before->next = node->next;
            node->prev = before->prev;
            node->next = before;
            before->prev = node;
        }
        node = following;
    }
}
