// The container family: list order, registered iterators that survive removal,
// pinning, and the chained hash table.

#include "core/ElementHandle.h"
#include "core/HashTable.h"
#include "core/KeyIterator.h"
#include "core/ListContainer.h"
#include "core/NewElementHandle.h"
#include "core/SeqIterator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// An element that counts how many of its kind are alive, so a missed or a
// doubled DestroyElement shows.
struct Item {
    // The counter starts at zero and is shared by every test, so ContainerTest::TearDown can check
    // that each element built during a test was destroyed exactly once.
    explicit Item(int v) : value(v) { ++alive; }
    // Deleted because a copy would skip the increment while its destructor still decremented,
    // leaving the count wrong.
    Item(const Item&) = delete;
    ~Item() { --alive; }
    int value;
    static inline int alive = 0;
};

// Elements are Item objects built in place through NewElementHandle, and the container hands them
// back through DestroyElement.
class IntList : public ListContainer {
public:
    // RemoveAll runs here, while this class's DestroyElement override is still reachable; once the
    // base destructor is running, a virtual call no longer reaches the override and no Item
    // destructor would run.
    ~IntList() override { RemoveAll(); }
    // Only the destructor runs; the code here frees no memory.
    void DestroyElement(void* element) override { static_cast<Item*>(element)->~Item(); }
    // The handle goes out of scope on return, and the pending element is appended then (see
    // NewElementHandleAppendsWhatIsStillPending), so the returned pointer names an element already
    // in the list.
    Item* Append(int v) {
        NewElementHandle handle(*this);
        return handle.Alloc<Item>(v);
    }
    // CommitAt places the element at index: an index past the end appends and a negative one puts
    // it first, as the cases below show.
    void InsertAt(int index, int v) {
        NewElementHandle handle(*this);
        handle.Alloc<Item>(v);
        handle.CommitAt(index);
    }
    // Collects values in forward list order; ForEach is the walk these tests treat as the list's
    // order.
    std::vector<int> Values() {
        std::vector<int> out;
        ForEach([&](void* e) { out.push_back(static_cast<Item*>(e)->value); });
        return out;
    }
};

// Element i holds value i, so the expected values below can be read as starting indexes; the list
// is returned so a call can be chained.
IntList& Fill(IntList& list, int count) {
    for (int i = 0; i < count; ++i)
        list.Append(i);
    return list;
}

// Only called on an iterator that sits on an element.
int ValueAt(const ContainerIterator& it) {
    return it.GetElementAs<Item>()->value;
}

class ContainerTest : public ::testing::Test {
protected:
    // HashTableTest uses plain TEST, so this check covers Item only; those tests check
    // KeyedItem::alive themselves.
    void TearDown() override { EXPECT_EQ(Item::alive, 0) << "an element was not destroyed exactly once"; }
};

TEST_F(ContainerTest, AddAtPlacesTheNewElementAtTheIndex) {
    struct Case {
        int index;
        std::vector<int> expected;
    };
    // Each case starts from {0, 1, 2}: index 50 on three elements lands at the end, and -4 lands
    // at the front.
    const Case cases[] = {
        {0, {9, 0, 1, 2}}, {1, {0, 9, 1, 2}},  {2, {0, 1, 9, 2}},
        {3, {0, 1, 2, 9}}, {50, {0, 1, 2, 9}}, {-4, {9, 0, 1, 2}},
    };
    for (const Case& c : cases) {
        IntList list;
        Fill(list, 3).InsertAt(c.index, 9);
        EXPECT_EQ(list.Values(), c.expected) << "index " << c.index;
        EXPECT_EQ(list.GetCount(), 4);
        // The backward links must agree with the forward ones.
        std::vector<int> backwards;
        SeqIterator it(list);
        // Last then Prev down to false, reversed, must match the forward order.
        for (bool ok = it.Last(); ok; ok = it.Prev())
            backwards.push_back(ValueAt(it));
        EXPECT_EQ(std::vector<int>(backwards.rbegin(), backwards.rend()), c.expected);
    }
    IntList empty;
    // On an empty list any index yields the single element.
    empty.InsertAt(3, 7);
    EXPECT_EQ(empty.Values(), std::vector<int>{7});
}

TEST_F(ContainerTest, NewElementHandleAppendsWhatIsStillPending) {
    IntList list;
    {
        NewElementHandle handle(list);
        handle.Alloc<Item>(1);
        EXPECT_EQ(list.GetCount(), 0);
        handle.Alloc<Item>(2); // commits the first
        EXPECT_EQ(list.GetCount(), 1);
        // Get returns the element still pending, not the one just committed.
        EXPECT_EQ(handle.Get<Item>()->value, 2);
    }
    // Leaving the scope commits the pending 2 after 1.
    EXPECT_EQ(list.Values(), (std::vector<int>{1, 2}));
    NewElementHandle handle(list);
    // With nothing allocated there is nothing to commit.
    EXPECT_FALSE(handle.Commit());
    handle.Alloc<Item>(0);
    EXPECT_TRUE(handle.CommitAt(0));
    // After a commit the handle holds nothing, so its destruction adds no further element.
    EXPECT_FALSE(handle.HasElement());
    EXPECT_EQ(list.Values(), (std::vector<int>{0, 1, 2}));
}

TEST_F(ContainerTest, RemovingTheElementUnderAnIteratorMovesItOnAndLeavesOthers) {
    IntList list;
    Fill(list, 6);
    SeqIterator a(list), b(list);
    ASSERT_TRUE(a.Seek(2));
    ASSERT_TRUE(b.Seek(4));
    // Removing index 2 puts a on the following element (value 3) at the same index, while b keeps
    // value 4 and its index drops from 4 to 3.
    ASSERT_TRUE(a.RemoveCurrent());
    EXPECT_EQ(ValueAt(a), 3);
    EXPECT_EQ(a.GetIndex(), 2);
    EXPECT_EQ(ValueAt(b), 4);
    EXPECT_EQ(b.GetIndex(), 3);
    // Walking on from both reaches every following element and then stops.
    std::vector<int> rest;
    // Starts with ok true because a already sits on an element.
    for (bool ok = true; ok; ok = a.Next())
        rest.push_back(ValueAt(a));
    EXPECT_EQ(rest, (std::vector<int>{3, 4, 5}));
    EXPECT_FALSE(a.IsValid());
    // The last element removed: its iterator has nowhere to go.
    ASSERT_TRUE(b.Last());
    ASSERT_TRUE(b.RemoveCurrent());
    EXPECT_FALSE(b.IsValid());
    EXPECT_EQ(b.GetIndex(), -1);
    // Values 2 and 5 are gone.
    EXPECT_EQ(list.Values(), (std::vector<int>{0, 1, 3, 4}));
}

TEST_F(ContainerTest, EveryIteratorIsMovedOffTheRemovedElementBeyondTheTenth) {
    IntList list;
    Fill(list, 14);
    // Eleven and more iterators, each on its own element, plus three more all
    // on element 10.
    std::vector<std::unique_ptr<SeqIterator>> its;
    // Eleven iterators on elements 0 to 10, and then three copies of its[10]; copies register with
    // the list too, giving 14.
    for (int i = 0; i < 11; ++i) {
        its.push_back(std::make_unique<SeqIterator>(list));
        ASSERT_TRUE(its.back()->Seek(i));
    }
    for (int i = 0; i < 3; ++i)
        its.push_back(std::make_unique<SeqIterator>(*its[10]));
    EXPECT_EQ(list.GetIteratorCount(), 14);

    // All four iterators on element 10 move to value 11, whose index is now 10.
    ASSERT_TRUE(its[10]->RemoveCurrent());
    for (size_t i = 10; i < its.size(); ++i) {
        ASSERT_TRUE(its[i]->IsValid()) << i;
        EXPECT_EQ(ValueAt(*its[i]), 11) << i;
        EXPECT_EQ(its[i]->GetIndex(), 10) << i;
    }
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(ValueAt(*its[i]), i);

    // Remove the rest through other iterators; the late ones keep moving on.
    SeqIterator remover(list);
    ASSERT_TRUE(remover.Seek(10));
    // Each removal leaves remover at index 10 on the following element. its[13] follows along:
    // first moved from 10 to 11, then to 12, then to 13.
    ASSERT_TRUE(remover.RemoveCurrent()); // 11
    ASSERT_TRUE(remover.RemoveCurrent()); // 12
    EXPECT_EQ(ValueAt(*its[13]), 13);
    ASSERT_TRUE(remover.RemoveCurrent()); // 13, the last
    EXPECT_FALSE(its[13]->IsValid());
    // An iterator on nothing starts again from the first element with Next.
    ASSERT_TRUE(its[13]->Next()); // from nowhere it starts again
    EXPECT_EQ(ValueAt(*its[13]), 0);
    its.clear();
    // Destroyed iterators unregister, leaving only remover.
    EXPECT_EQ(list.GetIteratorCount(), 1);
}

TEST_F(ContainerTest, IndexStaysRightWhenOtherElementsComeAndGo) {
    IntList list;
    Fill(list, 20);
    SeqIterator it(list);
    ASSERT_TRUE(it.Seek(12));
    // An insertion before the iterator moves its index from 12 to 13. One at 15 lies after it and
    // leaves the index alone.
    list.InsertAt(0, 100);
    EXPECT_EQ(it.GetIndex(), 13);
    list.InsertAt(15, 101); // after the iterator
    EXPECT_EQ(it.GetIndex(), 13);
    SeqIterator other(list);
    ASSERT_TRUE(other.Seek(5));
    ASSERT_TRUE(other.RemoveCurrent()); // an element before it, in the middle
    EXPECT_EQ(it.GetIndex(), 12);
    ASSERT_TRUE(other.First());
    ASSERT_TRUE(other.RemoveCurrent()); // the first element
    EXPECT_EQ(it.GetIndex(), 11);
    // The value never changes, only its index: 12 to 13, back to 12, then 11.
    EXPECT_EQ(ValueAt(it), 12);
    // The walk to the end visits every element after it, with their indexes.
    int expectedIndex = 11;
    int visited = 0;
    for (bool ok = true; ok; ok = it.Next()) {
        EXPECT_EQ(it.GetIndex(), expectedIndex++);
        ++visited;
    }
    // The list still has 20 elements (20 + 2 - 2), so indexes 11 to 19 give 9 visits.
    EXPECT_EQ(visited, list.GetCount() - 11);
}

TEST_F(ContainerTest, SeekReachesEveryIndexFromEitherEndAndRefusesOthers) {
    IntList list;
    Fill(list, 30);
    SeqIterator it(list);
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(it.Seek(i)) << i;
        EXPECT_EQ(ValueAt(it), i);
        EXPECT_EQ(it.GetIndex(), i);
    }
    // A failed Seek leaves the iterator on nothing, even though it sat on index 3 before.
    for (int bad : {30, 31, -1}) {
        ASSERT_TRUE(it.Seek(3));
        EXPECT_FALSE(it.Seek(bad)) << bad;
        EXPECT_FALSE(it.IsValid()) << bad;
    }
    IntList empty;
    SeqIterator none(empty);
    EXPECT_FALSE(none.Seek(0));
    EXPECT_FALSE(none.First());
    EXPECT_FALSE(none.Next());
    EXPECT_FALSE(none.Prev());
}

TEST_F(ContainerTest, NextAndPrevStartFromTheEndsAndStopThere) {
    IntList list;
    Fill(list, 3);
    SeqIterator it(list);
    // A fresh iterator's Next goes to the first element. Prev from there fails and leaves it
    // invalid, and Prev from nothing goes to the last one.
    ASSERT_TRUE(it.Next());
    EXPECT_EQ(ValueAt(it), 0);
    EXPECT_FALSE(it.Prev());
    EXPECT_FALSE(it.IsValid());
    ASSERT_TRUE(it.Prev());
    EXPECT_EQ(ValueAt(it), 2);
    EXPECT_EQ(it.GetIndex(), 2);
    EXPECT_FALSE(it.Next());
    EXPECT_FALSE(it.IsValid());
}

TEST_F(ContainerTest, APinnedNodeCannotBeRemovedUntilReleased) {
    IntList list;
    Fill(list, 3);
    SeqIterator it(list);
    ASSERT_TRUE(it.Seek(1));
    // The handle pins the iterator's node (pin count 1), so RemoveCurrent refuses it.
    ElementHandle handle(it);
    ASSERT_TRUE(handle.HasElement());
    EXPECT_FALSE(it.RemoveCurrent());
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(ValueAt(it), 1); // the iterator is left where it was
    EXPECT_EQ(it.GetCurrentNode()->GetPinCount(), 1);

    // The handle keeps the element while its iterator goes elsewhere.
    ASSERT_TRUE(it.First());
    EXPECT_EQ(handle.Get<Item>()->value, 1);
    // Releasing unpins the node, so the removal below succeeds.
    handle.Release();
    EXPECT_FALSE(handle.HasElement());
    ASSERT_TRUE(it.Seek(1));
    EXPECT_TRUE(it.RemoveCurrent());
    EXPECT_EQ(list.Values(), (std::vector<int>{0, 2}));

    SeqIterator nowhere(list);
    // A handle made from an iterator on nothing holds nothing.
    ElementHandle empty(nowhere);
    EXPECT_FALSE(empty.HasElement());
}

TEST_F(ContainerTest, RemoveAllStopsAtAPinnedNode) {
    IntList list;
    Fill(list, 5);
    SeqIterator it(list);
    ASSERT_TRUE(it.Seek(2));
    {
        ElementHandle pin(it);
        // RemoveAll removes 4 and 3 from the end, then stops at the pinned element 2 and returns
        // false; 0 and 1 are kept.
        EXPECT_FALSE(list.RemoveAll());
        EXPECT_EQ(list.Values(), (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(Item::alive, 3);
    }
    EXPECT_TRUE(list.RemoveAll());
    EXPECT_EQ(list.GetCount(), 0);
    // The iterator was on element 2, which this RemoveAll removed.
    EXPECT_FALSE(it.IsValid());
}

TEST_F(ContainerTest, ForEachPinsTheElementItIsCalledWith) {
    IntList list;
    Fill(list, 5);
    SeqIterator remover(list);
    std::vector<int> seen;
    std::vector<bool> removedSelf;
    // Each call finds its own element with remover and tries to remove it. That fails every time
    // because ForEach pins the current element.
    list.ForEach([&](void* e) {
        const int v = static_cast<Item*>(e)->value;
        seen.push_back(v);
        ASSERT_TRUE(remover.Seek(0));
        while (ValueAt(remover) != v)
            ASSERT_TRUE(remover.Next());
        removedSelf.push_back(remover.RemoveCurrent());
        // Removing a later element during the walk is allowed; the walk skips it.
        if (v == 1) {
            // At value 1 the following element, 2, is not pinned, so its removal succeeds and the
            // walk goes on to 3.
            ASSERT_TRUE(remover.Next());
            EXPECT_TRUE(remover.RemoveCurrent());
        }
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(removedSelf, (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(list.Values(), (std::vector<int>{0, 1, 3, 4}));
}

TEST_F(ContainerTest, CopiedIteratorsRegisterAndOutlivingTheContainerIsHarmless) {
    auto list = std::make_unique<IntList>();
    Fill(*list, 3);
    SeqIterator first(*list);
    ASSERT_TRUE(first.Seek(1));
    SeqIterator copy(first);
    SeqIterator assigned(*list);
    // Copy construction and assignment both register, so the list counts three iterators; the
    // removal moves all three to value 2.
    assigned = first;
    EXPECT_EQ(list->GetIteratorCount(), 3);
    ASSERT_TRUE(first.RemoveCurrent());
    EXPECT_EQ(ValueAt(copy), 2);
    EXPECT_EQ(ValueAt(assigned), 2);
    // After the list is destroyed the copies are detached: no container, and movement and removal
    // return false.
    list.reset();
    EXPECT_FALSE(copy.IsValid());
    EXPECT_EQ(copy.GetContainer(), nullptr);
    EXPECT_FALSE(copy.Next());
    EXPECT_FALSE(copy.RemoveCurrent());
}

TEST_F(ContainerTest, StorageMovesBetweenNodesWithoutCopies) {
    IntList list;
    std::vector<Item*> items;
    for (int i = 0; i < 4; ++i)
        items.push_back(list.Append(i));
    SeqIterator a(list), b(list);
    ASSERT_TRUE(a.Seek(0));
    ASSERT_TRUE(b.Seek(3));
    // The element blocks trade nodes rather than being copied: a now points at the very object
    // items[3], and the values read 3, 1, 2, 0.
    ASSERT_TRUE(list.ExchangeStorage(a, b));
    EXPECT_EQ(list.Values(), (std::vector<int>{3, 1, 2, 0}));
    EXPECT_EQ(a.GetElementAs<Item>(), items[3]);

    // The blocks are given to the nodes in the listed order, which restores 0 to 3; the count
    // stays 4, so nothing was built or destroyed.
    ASSERT_TRUE(list.ReorderStorage({items[0], items[1], items[2], items[3]}));
    EXPECT_EQ(list.Values(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Item::alive, 4);

    // Refused: a wrong size, a block twice, a foreign block, a pinned node.
    Item outsider(9);
    // Three blocks for four nodes is the wrong size. items[0] appears twice in the next list, and
    // outsider belongs to no node.
    EXPECT_FALSE(list.ReorderStorage({items[0], items[1], items[2]}));
    EXPECT_FALSE(list.ReorderStorage({items[0], items[0], items[2], items[3]}));
    EXPECT_FALSE(list.ReorderStorage({items[0], items[1], items[2], &outsider}));
    {
        ElementHandle pin(a);
        // While a's node is pinned, both reordering and exchange are refused.
        EXPECT_FALSE(list.ReorderStorage({items[3], items[2], items[1], items[0]}));
        EXPECT_FALSE(list.ExchangeStorage(a, b));
    }
    EXPECT_EQ(list.Values(), (std::vector<int>{0, 1, 2, 3}));
    IntList other;
    SeqIterator foreign(Fill(other, 1));
    ASSERT_TRUE(foreign.First());
    // An iterator of another container is refused.
    EXPECT_FALSE(list.ExchangeStorage(a, foreign));
}

// Keys are ints; the hash is the key itself, so the bucket is key mod 7.
struct KeyedItem {
    int key;
    int tag;
    static inline int alive = 0;
    KeyedItem(int k, int t) : key(k), tag(t) { ++alive; }
    ~KeyedItem() { --alive; }
};

class IntTable : public HashTable {
public:
    // The hash table gets three functions: a key getter that points at the key field, a compare
    // that returns zero for equal keys, and a hash that is the key itself. The last argument gives
    // 7 buckets.
    IntTable()
        : HashTable([](const void* e) -> const void* { return &static_cast<const KeyedItem*>(e)->key; },
                    [](const void* a, const void* b) {
                        return *static_cast<const int*>(a) - *static_cast<const int*>(b);
                    },
                    [](const void* k) { return static_cast<unsigned>(*static_cast<const int*>(k)); }, 7) {}
    ~IntTable() override { RemoveAll(); }
    void DestroyElement(void* element) override { static_cast<KeyedItem*>(element)->~KeyedItem(); }
    // The handle commits on leaving scope, and the table then places the element by its key.
    void Put(int key, int tag) {
        NewElementHandle handle(*this);
        handle.Alloc<KeyedItem>(key, tag);
    }
    std::vector<int> Tags() {
        std::vector<int> out;
        ForEach([&](void* e) { out.push_back(static_cast<KeyedItem*>(e)->tag); });
        return out;
    }
};

int TagAt(const ContainerIterator& it) {
    return it.GetElementAs<KeyedItem>()->tag;
}

TEST(HashTableTest, OrderIsBucketByBucketEachChainInInsertionOrder) {
    IntTable table;
    // Buckets: 10 -> 3, 3 -> 3, 8 -> 1, 17 -> 3, 6 -> 6, 1 -> 1.
    const int keys[] = {10, 3, 8, 17, 6, 1};
    for (int i = 0; i < 6; ++i)
        table.Put(keys[i], i);
    EXPECT_EQ(table.GetBucketCount(), 7);
    const std::vector<int> order = {2, 5, 0, 1, 3, 4};
    EXPECT_EQ(table.Tags(), order);

    KeyIterator it(table);
    std::vector<int> forward, backward;
    // Next from a fresh iterator starts at the first entry. The loop ends with the iterator on
    // nothing, so the Prev loop then starts from the last entry.
    for (bool ok = it.Next(); ok; ok = it.Next())
        forward.push_back(TagAt(it));
    for (bool ok = it.Prev(); ok; ok = it.Prev())
        backward.push_back(TagAt(it));
    EXPECT_EQ(forward, order);
    EXPECT_EQ(backward, std::vector<int>(order.rbegin(), order.rend()));
    EXPECT_TRUE(it.Last());
    EXPECT_EQ(TagAt(it), 4);
}

TEST(HashTableTest, FindAndEqualKeysWithinAChain) {
    IntTable table;
    table.Put(3, 0);
    table.Put(10, 1);
    table.Put(3, 2);
    table.Put(17, 3);
    table.Put(3, 4);
    KeyIterator it(table);
    // Every key here hashes to bucket 3, whose chain is 3, 10, 3, 17, 3 (tags 0 to 4). The missing
    // key 24 also hashes to bucket 3 (24 mod 7), so the search walks that chain without a match.
    const int three = 3, missing = 24, ten = 10;
    EXPECT_FALSE(it.Find(&missing)); // same bucket, no such key
    EXPECT_FALSE(it.IsValid());
    // NextEqual from an iterator on nothing finds nothing.
    EXPECT_FALSE(it.NextEqual(&three));
    ASSERT_TRUE(it.Find(&ten));
    EXPECT_EQ(TagAt(it), 1);
    ASSERT_TRUE(it.Find(&three));
    std::vector<int> tags = {TagAt(it)};
    // NextEqual skips keys 10 and 17 in the same chain and yields tags 2 and 4.
    while (it.NextEqual(&three))
        tags.push_back(TagAt(it));
    EXPECT_EQ(tags, (std::vector<int>{0, 2, 4}));
    ASSERT_TRUE(it.Find(&three));
    ASSERT_TRUE(it.NextEqual(&three));
    // PrevEqual steps back from tag 2 to tag 0; there is no earlier 3.
    ASSERT_TRUE(it.PrevEqual(&three));
    EXPECT_EQ(TagAt(it), 0);
    EXPECT_FALSE(it.PrevEqual(&three));
}

TEST(HashTableTest, RemovalMovesIteratorsToTheNextEqualKeyAndRelinksTheChain) {
    {
        IntTable table;
        table.Put(3, 0);
        table.Put(10, 1);
        table.Put(3, 2);
        table.Put(5, 3);
        KeyIterator on(table), other(table);
        const int three = 3, five = 5;
        ASSERT_TRUE(on.Find(&three));
        ASSERT_TRUE(other.Find(&five));
        // The chain in bucket 3 is 3, 10, 3. Removing the head moves on to tag 2, skipping key 10,
        // and the other iterator, in bucket 5, keeps its entry.
        ASSERT_TRUE(on.RemoveCurrent()); // the bucket's head
        EXPECT_EQ(TagAt(on), 2);         // the next node with key 3, not 10
        EXPECT_EQ(TagAt(other), 3);
        EXPECT_EQ(table.Tags(), (std::vector<int>{1, 2, 3}));
        ASSERT_TRUE(on.RemoveCurrent()); // no further 3
        EXPECT_FALSE(on.IsValid());
        EXPECT_FALSE(on.Find(&three));
        KeyIterator walk(table);
        ASSERT_TRUE(walk.First());
        EXPECT_EQ(TagAt(walk), 1);
        ASSERT_TRUE(walk.Next());
        EXPECT_EQ(TagAt(walk), 3);
        EXPECT_FALSE(walk.Next());
        // Removing the root node is refused.
        EXPECT_FALSE(table.RemoveNode(table.RootNode()));
        EXPECT_TRUE(table.RemoveAll());
        EXPECT_EQ(table.GetCount(), 0);
        EXPECT_FALSE(walk.First());
    }
    // Checked after the table's scope, since its destructor removes the remaining entries.
    EXPECT_EQ(KeyedItem::alive, 0);
}

TEST(HashTableTest, RemoveAllGoesBackFromTheLastBucketAndStopsAtAPinnedEntry) {
    {
        IntTable table;
        for (int k = 0; k < 10; ++k)
            table.Put(k, k);
        KeyIterator it(table);
        const int four = 4;
        ASSERT_TRUE(it.Find(&four));
        ElementHandle pin(it);
        // The buckets hold 0 {0, 7}, 1 {1, 8}, 2 {2, 9}, then 3 to 6 {3} to {6}. Going back from
        // bucket 6, keys 6 and 5 are removed before the pinned 4 stops RemoveAll.
        EXPECT_FALSE(table.RemoveAll());
        // Keys 7, 8 and 9 share buckets 0, 1 and 2; only 6 and 5 lie after 4.
        EXPECT_EQ(table.GetCount(), 8);
        EXPECT_EQ(table.Tags(), (std::vector<int>{0, 7, 1, 8, 2, 9, 3, 4}));
        pin.Release();
        EXPECT_TRUE(table.RemoveAll());
    }
    EXPECT_EQ(KeyedItem::alive, 0);
}

} // namespace
