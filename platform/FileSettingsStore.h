#pragma once
// The settings store kept in one UTF-8 text file of INI style, mode 0600:
//
//   ; comment
//   name="text"                      values of the root key come first
//   [General]                        a key below the root; levels joined by '\'
//   FontName="DejaVu Sans"
//   DecimalAmount=dword:00000002
//   "odd = name"="a \"quoted\"\nline"
//   ["odd]level"\Sub]
//
// Texts are always in double quotes with the escapes \\ \" \n \r \t and
// \uXXXX (any other control unit and unpaired surrogates); everything else is
// written as UTF-8, so every text round-trips exactly. Names and levels are
// written bare when they are plain (ASCII letters, digits, '_', '-', '.',
// blanks inside), else quoted the same way.
//
// Reading is forgiving and bounded: a line that does not parse is skipped, the
// rest is kept; a file that had such lines is copied whole to "<file>.damaged"
// (or, when that exists, the first free "<file>.damaged.N") before it is first
// rewritten, so a hand-edited file is never lost. A file that exists but cannot
// be read whole (no permission, a dangling link, not a plain file, over 16 MiB)
// leaves the defaults in force and is never written in that run. Writing goes to a
// temporary file in the same folder, which is synced and renamed over the file
// under a lock of the folder; pending changes are applied to the file as it is
// on disk at that moment, so values another instance wrote meanwhile stay.

#include "platform/SettingsStore.h"

#include <cstdint>
#include <string>

class FileSettingsStore : public SettingsStore {
public:
    // filePath: the file; its folder is made (folderMode) when a write needs
    // it. The user's file is private; a machine-wide one is readable by all.
    FileSettingsStore(std::u16string rootPath, std::string filePath, unsigned fileMode = 0600,
                      unsigned folderMode = 0700);
    ~FileSettingsStore() override;

    const std::string& FilePath() const { return path_; }
    // True when the last reading skipped lines that did not parse.
    bool LastReadWasDamaged() const { return damaged_; }
    // A file (or a link) at the path that could not be read, for this run.
    bool StorageUnreadable() const override { return unreadable_; }

    // bytes into path through a synced temporary file of the same folder
    // renamed over it, the file given mode; false when any step failed (the
    // old file is then untouched).
    static bool WriteFileAtomically(const std::string& path, const std::string& bytes, unsigned mode);

    // The file's text for a tree and the tree of a text; exposed for tests.
    static std::string Serialize(const Tree& tree);
    // Returns false when some lines were skipped; out holds what was sound.
    static bool Parse(const std::string& text, Tree& out);

protected:
    void Refresh() override;
    bool Persist() override;

private:
    struct Identity {
        bool exists = false;
        // Something stands at the path that stat cannot follow (a link to nowhere).
        bool unreachable = false;
        uint64_t device = 0, inode = 0;
        int64_t size = 0, seconds = 0, nanoseconds = 0;
        bool operator==(const Identity& o) const {
            return exists == o.exists && unreachable == o.unreachable && device == o.device &&
                   inode == o.inode && size == o.size && seconds == o.seconds && nanoseconds == o.nanoseconds;
        }
    };
    Identity CurrentIdentity() const;
    // Reads the file into tree (empty tree when missing); false on a read error.
    bool ReadFile(Tree& tree);

    std::string path_;
    unsigned fileMode_;
    unsigned folderMode_;
    Identity seen_;
    bool damaged_ = false;
    bool damagedCopyMade_ = false;
    bool unreadable_ = false;
};
