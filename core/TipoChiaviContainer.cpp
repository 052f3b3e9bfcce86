/*
 * Implements the text-keyed table by handing HashTable three callbacks: one finds the key inside a
 * KeyIndexEntry, one compares two key texts and one hashes a text. Entries come only from
 * AddIfAbsent, which builds them in place through NewElementHandle. MarkAll followed by
 * RemoveMarked drops every entry whose value no caller changed from -1 in between.
 */
#include "core/TipoChiaviContainer.h"

#include "core/KeyIterator.h"
#include "core/NewElementHandle.h"

namespace {

const void* KeyOfEntry(const void* element) {
    return &static_cast<const KeyIndexEntry*>(element)->key;
}

int CompareKeyTexts(const void* key1, const void* key2) {
    return static_cast<const CStringW*>(key1)->Compare(*static_cast<const CStringW*>(key2), true);
}

unsigned HashKeyText(const void* key) {
    return static_cast<const CStringW*>(key)->TextHash();
}

} // namespace

TipoChiaviContainer::TipoChiaviContainer()
    : HashTable(KeyOfEntry, CompareKeyTexts, HashKeyText, kBucketCount) {}

TipoChiaviContainer::~TipoChiaviContainer() {
    // Called here because, once the base destructor runs, a virtual call would no longer reach
    // this class's DestroyElement, and the entries' texts would not be destroyed.
    RemoveAll();
}

void TipoChiaviContainer::DestroyElement(void* element) {
    static_cast<KeyIndexEntry*>(element)->~KeyIndexEntry();
}

bool TipoChiaviContainer::AddIfAbsent(const CStringW& key, int value) {
    KeyIterator it(*this);
    // A duplicate key leaves the present entry and its value untouched.
    if (it.Find(&key)) return false;
    NewElementHandle handle(*this);
    // The entry is copy-constructed straight into the table's element storage.
    handle.Alloc<KeyIndexEntry>(KeyIndexEntry{key, value});
    return true;
}

void TipoChiaviContainer::MarkAll() {
    ForEach([](void* element) { static_cast<KeyIndexEntry*>(element)->value = -1; });
}

void TipoChiaviContainer::RemoveMarked() {
    KeyIterator it(*this);
    bool ok = it.First();
    while (ok) {
        if (it.GetElementAs<KeyIndexEntry>()->value != -1) {
            ok = it.Next();
            continue;
        }
        // A removed entry's iterator moves only to an equal key, so the walk
        // goes on from a second iterator that already stands on the next entry.
        KeyIterator next(it);
        // Stepping before the removal: when the removed entry was the last one, next is invalid
        // and the loop ends.
        next.Next();
        it.RemoveCurrent(); // a pinned entry stays
        // it now stands on the entry after the removed one, which has not been tested yet.
        it = next;
        ok = it.IsValid();
    }
}

KeyIndexEntry* TipoChiaviContainer::FindEntry(const CStringW& key) {
    KeyIterator it(*this);
    return it.Find(&key) ? it.GetElementAs<KeyIndexEntry>() : nullptr;
}
