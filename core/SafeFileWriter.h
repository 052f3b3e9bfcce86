#pragma once
// Writes a file so that the target is replaced whole or not at all: the bytes
// go to a temporary file in the target's folder, which is flushed, synced and
// renamed over the target only when everything was written. Until Commit the
// previous target stays as it was; a writer destroyed without a successful
// Commit removes its temporary file. Used by the exports, whose targets are
// files the user may already keep.

#include "core/CStringW.h"

#include <cstdio>
#include <string>
#include <string_view>

class SafeFileWriter {
public:
    explicit SafeFileWriter(const CStringW& target);
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;
    ~SafeFileWriter();

    // Creates the temporary file; false when the target is empty, names a
    // folder, or its folder is missing or not writable.
    bool Open();
    bool WriteBytes(std::string_view bytes);
    // The text as UTF-8; a lone surrogate is dropped (UTF-8 cannot carry it).
    bool WriteText(std::u16string_view text);
    // Flushes, syncs and renames over the target; false (target untouched)
    // when any write failed.
    bool Commit();

    const CStringW& GetTarget() const { return target_; }

private:
    // Written bytes after which the disk is asked to start on them.
    static constexpr size_t kWritebackStep = size_t(8) << 20;

    void Discard();
    void StartWriteback();

    CStringW target_;
    std::string targetPath_;
    std::string tempPath_;
    FILE* stream_ = nullptr;
    bool failed_ = false;
    std::string buffer_;
    size_t written_ = 0;
    size_t startedToDisk_ = 0;
};
