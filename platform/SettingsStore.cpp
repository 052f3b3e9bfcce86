/*
 * Keeps settings as a sorted map from relative key paths to named values, where every change goes
 * through Record: it is applied to the map at once and appended to a journal. A SettingsKey holds
 * its store and a relative path and reads the map directly. OpenKey counts open keys: the first
 * one of a session calls Refresh, and Release flushes the journal when the count drops back to
 * zero. Apply runs the same change on the live tree and, through ReplayJournal, on a tree Refresh
 * has reloaded, so pending changes survive a reload.
 */
#include "platform/SettingsStore.h"

#include <atomic>
#include <utility>

namespace {

// A level is non-empty, has no C0 control character or DEL, and every high surrogate is directly
// followed by a low one; a lone low surrogate fails.
bool IsUsableLevel(std::u16string_view level) {
    if (level.empty()) return false;
    for (size_t i = 0; i < level.size(); ++i) {
        const char16_t c = level[i];
        if (c < 0x20 || c == 0x7F) return false;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= level.size() || level[i + 1] < 0xDC00 || level[i + 1] > 0xDFFF) return false;
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

bool IsUsablePath(std::u16string_view path) {
    // The empty path names the root. Otherwise a doubled, leading or trailing '\' makes an empty
    // level, so the path is refused.
    if (path.empty()) return true;
    size_t start = 0;
    for (;;) {
        const size_t end = path.find(u'\\', start);
        if (!IsUsableLevel(path.substr(start, end == std::u16string_view::npos ? end : end - start)))
            return false;
        if (end == std::u16string_view::npos) return true;
        start = end + 1;
    }
}

std::u16string Join(const std::u16string& parent, const std::u16string& child) {
    return parent.empty() ? child : parent + u'\\' + child;
}

// The keys strictly below path are the ones that start with path + '\'; in the
// sorted tree they follow each other.
template <typename Map> auto FirstBelow(Map& tree, const std::u16string& path) {
    // Every key with prefix path + '\' sorts into one contiguous run starting at this bound; for
    // the root that run is every non-empty key.
    return path.empty() ? tree.upper_bound(std::u16string()) : tree.lower_bound(path + u'\\');
}

bool IsBelow(const std::u16string& key, const std::u16string& path) {
    if (path.empty()) return !key.empty();
    return key.size() > path.size() && key.compare(0, path.size(), path) == 0 && key[path.size()] == u'\\';
}

MemorySettingsStore& DefaultStore() {
    static MemorySettingsStore store;
    return store;
}

std::atomic<SettingsStore*> g_store{nullptr};

} // namespace

SettingsKey::SettingsKey(SettingsKey&& other) noexcept
    : store_(std::exchange(other.store_, nullptr)), path_(std::move(other.path_)) {}

SettingsKey& SettingsKey::operator=(SettingsKey&& other) noexcept {
    if (this != &other) {
        // Releases the key this one held before taking over the other's, so the old store's open
        // count stays right.
        Close();
        store_ = std::exchange(other.store_, nullptr);
        path_ = std::move(other.path_);
    }
    return *this;
}

SettingsKey::~SettingsKey() {
    Close();
}

void SettingsKey::Close() {
    if (!store_) return;
    // The key is already marked closed before Release, which may flush the whole store.
    SettingsStore* store = std::exchange(store_, nullptr);
    path_.clear();
    store->Release();
}

bool SettingsKey::ReadText(const std::u16string& name, std::u16string& out) const {
    if (!store_) return false;
    const auto key = store_->tree_.find(path_);
    if (key == store_->tree_.end()) return false;
    const auto value = key->second.find(name);
    if (value == key->second.end() || value->second.isNumber) return false;
    out = value->second.text;
    return true;
}

bool SettingsKey::ReadInt(const std::u16string& name, uint32_t& out) const {
    if (!store_) return false;
    const auto key = store_->tree_.find(path_);
    if (key == store_->tree_.end()) return false;
    const auto value = key->second.find(name);
    if (value == key->second.end() || !value->second.isNumber) return false;
    out = value->second.number;
    return true;
}

bool SettingsKey::WriteText(const std::u16string& name, const std::u16string& value) {
    if (!store_) return false;
    if (value.empty()) {
        // The result is true whether or not a value was there to delete.
        DeleteValue(name);
        return true;
    }
    SettingsStore::Value v;
    v.text = value;
    store_->Record({SettingsStore::Op::SetValue, path_, name, std::move(v)});
    return true;
}

bool SettingsKey::WriteInt(const std::u16string& name, uint32_t value) {
    if (!store_) return false;
    SettingsStore::Value v;
    v.isNumber = true;
    v.number = value;
    store_->Record({SettingsStore::Op::SetValue, path_, name, std::move(v)});
    return true;
}

bool SettingsKey::DeleteValue(const std::u16string& name) {
    if (!store_) return false;
    const auto key = store_->tree_.find(path_);
    // Nothing is journaled for a value that is absent, so deleting it twice leaves no pending
    // change.
    if (key == store_->tree_.end() || key->second.find(name) == key->second.end()) return false;
    store_->Record({SettingsStore::Op::DeleteValue, path_, name, {}});
    return true;
}

bool SettingsKey::DeleteSubKey(const std::u16string& relativePath) {
    // An empty relative path would name this key itself, so it is refused rather than deleting the
    // key in use.
    if (!store_ || relativePath.empty() || !IsUsablePath(relativePath)) return false;
    const std::u16string full = Join(path_, relativePath);
    if (store_->tree_.find(full) == store_->tree_.end()) return false;
    store_->Record({SettingsStore::Op::DeleteKey, full, {}, {}});
    return true;
}

std::vector<std::u16string> SettingsKey::ValueNames() const {
    std::vector<std::u16string> names;
    if (!store_) return names;
    const auto key = store_->tree_.find(path_);
    if (key == store_->tree_.end()) return names;
    for (const auto& [name, value] : key->second)
        names.push_back(name);
    return names;
}

std::vector<std::u16string> SettingsKey::SubKeyNames() const {
    std::vector<std::u16string> names;
    if (!store_) return names;
    // Example: with path "General", the key "General\Sub" gives "Sub", while "General\Sub\Deep"
    // still holds a '\' after the skip and is passed over. Because Apply always creates parent
    // levels, every direct child has a key of its own.
    const size_t skip = path_.empty() ? 0 : path_.size() + 1;
    for (auto it = FirstBelow(store_->tree_, path_); it != store_->tree_.end() && IsBelow(it->first, path_);
         ++it) {
        if (it->first.find(u'\\', skip) == std::u16string::npos) names.push_back(it->first.substr(skip));
    }
    return names;
}

SettingsStore::SettingsStore(std::u16string rootPath) : root_(std::move(rootPath)) {
    // The root key always exists, so OpenKey on the root path succeeds even without create.
    tree_[std::u16string()];
}

SettingsStore::~SettingsStore() = default;

bool SettingsStore::ToRelative(const std::u16string& path, std::u16string& out) const {
    // The whole path is checked before the root is compared. Example: root "Orvane\5.0" and path
    // "Orvane\5.0\General" give "General".
    if (!IsUsablePath(path)) return false;
    if (root_.empty()) {
        out = path;
        return true;
    }
    if (path == root_) {
        out.clear();
        return true;
    }
    if (!IsBelow(path, root_)) return false;
    out = path.substr(root_.size() + 1);
    return true;
}

bool SettingsStore::OpenKey(const std::u16string& path, bool create, SettingsKey& out) {
    // Closing first can flush the store if this was its last open key, so that flush happens
    // before any Refresh below.
    out.Close();
    std::u16string relative;
    if (!ToRelative(path, relative)) return false;
    // Only when no key is open: reloading mid-session would replace the tree under keys already
    // open.
    if (openKeys_ == 0) Refresh();
    if (tree_.find(relative) == tree_.end()) {
        if (!create) return false;
        Record({Op::CreateKey, relative, {}, {}});
    }
    ++openKeys_;
    out.store_ = this;
    out.path_ = std::move(relative);
    return true;
}

bool SettingsStore::KeyExists(const std::u16string& path) {
    std::u16string relative;
    if (!ToRelative(path, relative)) return false;
    if (openKeys_ == 0) Refresh();
    return tree_.find(relative) != tree_.end();
}

bool SettingsStore::Flush() {
    if (journal_.empty()) return true;
    // On failure the journal is kept, so a later Flush tries again with the same changes.
    if (!Persist()) return false;
    journal_.clear();
    return true;
}

void SettingsStore::Record(Change change) {
    Apply(tree_, change);
    // Journaled after being applied, so ReplayJournal can apply it again to a tree that Refresh
    // reloaded.
    journal_.push_back(std::move(change));
}

void SettingsStore::ReplayJournal(Tree& tree) const {
    for (const Change& change : journal_)
        Apply(tree, change);
}

void SettingsStore::Apply(Tree& tree, const Change& change) {
    switch (change.op) {
    case Op::CreateKey:
    case Op::SetValue: {
        // Every level above the key exists too.
        for (size_t pos = change.path.find(u'\\'); pos != std::u16string::npos;
             pos = change.path.find(u'\\', pos + 1))
            tree[change.path.substr(0, pos)];
        // Example: "A\B\C" first creates "A" and "A\B" in the loop above, then "C" here; for
        // CreateKey an existing key keeps its values.
        Values& values = tree[change.path];
        if (change.op == Op::SetValue) values[change.name] = change.value;
        break;
    }
    case Op::DeleteValue: {
        const auto key = tree.find(change.path);
        if (key != tree.end()) key->second.erase(change.name);
        break;
    }
    case Op::DeleteKey: {
        // The root is never deleted.
        if (change.path.empty()) break;
        auto first = FirstBelow(tree, change.path);
        auto last = first;
        while (last != tree.end() && IsBelow(last->first, change.path))
            ++last;
        tree.erase(first, last);
        // Descendants are erased as one range before the key itself; a missing key makes both
        // erasures no-ops.
        tree.erase(change.path);
        break;
    }
    }
}

void SettingsStore::Release() {
    // The guard keeps a stray extra Release from driving the count below zero.
    if (openKeys_ > 0 && --openKeys_ == 0) Flush();
}

SettingsStore& CurrentSettingsStore() {
    SettingsStore* s = g_store.load(std::memory_order_acquire);
    return s ? *s : DefaultStore();
}

SettingsStore* InstallSettingsStore(SettingsStore* store) {
    return g_store.exchange(store, std::memory_order_acq_rel);
}
