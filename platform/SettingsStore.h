#pragma once
// The program's settings store, in place of a registry: a tree of keys named by
// paths whose levels are separated by '\' ("Orvane\Orvane\5.0\General"), each
// key holding named values that are texts or 32-bit numbers. Names compare
// exactly (case-sensitive).
//
// A store holds the keys at and below its root path. Keys are used through an
// open SettingsKey. Changes are kept in memory and, for a store with a backing
// file, written when the last open key of the store closes (or on Flush), so
// that saving a whole set of values rewrites the file once. The store must
// outlive its open keys.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class SettingsStore;

class SettingsKey {
public:
    SettingsKey() = default;
    SettingsKey(const SettingsKey&) = delete;
    SettingsKey& operator=(const SettingsKey&) = delete;
    SettingsKey(SettingsKey&& other) noexcept;
    SettingsKey& operator=(SettingsKey&& other) noexcept;
    ~SettingsKey();

    bool IsOpen() const { return store_ != nullptr; }
    // The key's path below the store's root ("" for the root itself).
    const std::u16string& RelativePath() const { return path_; }

    // False when the value is missing or of the other kind.
    bool ReadText(const std::u16string& name, std::u16string& out) const;
    bool ReadInt(const std::u16string& name, uint32_t& out) const;
    // An empty text deletes the value (true also when there was none).
    bool WriteText(const std::u16string& name, const std::u16string& value);
    bool WriteInt(const std::u16string& name, uint32_t value);
    // False when there was no such value.
    bool DeleteValue(const std::u16string& name);
    // Deletes the sub-key at the relative path with everything below it; false
    // when there is none.
    bool DeleteSubKey(const std::u16string& relativePath);
    // The names of the values and of the direct sub-keys, sorted.
    std::vector<std::u16string> ValueNames() const;
    std::vector<std::u16string> SubKeyNames() const;

    void Close();

private:
    friend class SettingsStore;
    SettingsStore* store_ = nullptr;
    std::u16string path_;
};

class SettingsStore {
public:
    // rootPath: the path of the store's top key; "" holds every path.
    explicit SettingsStore(std::u16string rootPath);
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    virtual ~SettingsStore();

    const std::u16string& RootPath() const { return root_; }
    // Opens the key at path (the root or a path below it). With create every
    // missing level is made; without, a missing key fails. A level may not be
    // empty, hold control characters or unpaired surrogates.
    bool OpenKey(const std::u16string& path, bool create, SettingsKey& out);
    bool KeyExists(const std::u16string& path);
    // Writes pending changes to the backing storage; true when nothing was
    // pending or the write succeeded (otherwise they stay pending).
    bool Flush();
    bool HasPendingChanges() const { return !journal_.empty(); }
    // True when the backing storage exists but could not be read: the store
    // then holds defaults and never writes them over it.
    virtual bool StorageUnreadable() const { return false; }

    struct Value {
        bool isNumber = false;
        uint32_t number = 0;
        std::u16string text;
        bool operator==(const Value& o) const {
            return isNumber == o.isNumber && (isNumber ? number == o.number : text == o.text);
        }
    };
    // Keys by relative path ("" the root, "General", "General\Sub"), each with
    // its values by name. A key's parent levels are always present.
    using Values = std::map<std::u16string, Value>;
    using Tree = std::map<std::u16string, Values>;

protected:
    // Hooks for a backing storage. Refresh is called before the first key of a
    // session opens and may replace the tree (ReplayJournal re-applies the
    // changes still pending); Persist writes the tree and answers success.
    virtual void Refresh() {}
    virtual bool Persist() { return true; }

    Tree& MutableTree() { return tree_; }
    const Tree& CurrentTree() const { return tree_; }
    void ReplayJournal(Tree& tree) const;

private:
    friend class SettingsKey;
    enum class Op { CreateKey, SetValue, DeleteValue, DeleteKey };
    struct Change {
        Op op;
        std::u16string path;
        std::u16string name;
        Value value;
    };

    bool ToRelative(const std::u16string& path, std::u16string& out) const;
    void Record(Change change);
    static void Apply(Tree& tree, const Change& change);
    void Release();

    std::u16string root_;
    Tree tree_;
    std::vector<Change> journal_;
    int openKeys_ = 0;
};

// A store that lives in memory only: for tests and until a file store is installed.
class MemorySettingsStore : public SettingsStore {
public:
    explicit MemorySettingsStore(std::u16string rootPath = std::u16string())
        : SettingsStore(std::move(rootPath)) {}
};

// The store the program's settings go to; by default a process-wide memory store
// holding every path.
SettingsStore& CurrentSettingsStore();
// Installs a store (not owned; it must outlive its use); returns the one it
// replaces (null when none was installed); null restores the default.
SettingsStore* InstallSettingsStore(SettingsStore* store);
