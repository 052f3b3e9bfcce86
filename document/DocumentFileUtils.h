#pragma once
// File operations of the document file: the backup kept before a save,
// writing a whole text file, and small path helpers used around saving and
// opening. Paths are absolute Linux paths once made full; nothing here throws.

#include "core/CStringW.h"

#include <cstdint>

// Moves an existing document file to its backup name (path + ".bak", or the
// first 250 units + "~.bak" when that would pass 256 units; a short path
// falls back to its extension replaced by "bak"). True when there is no file;
// false when it is read-only or locked, or cannot be moved.
bool MakeBackupFile(const CStringW& path);
// The backup name MakeBackupFile tries first.
CStringW GetBackupFileName(const CStringW& path);
// Creates or replaces the file with the text: UTF-8 when utf8, else the ANSI
// code page; no terminator, no byte-order mark.
bool WriteTextFile(const CStringW& path, const CStringW& text, bool utf8);
// The length of the file in bytes; 0 when it does not exist or cannot be read.
int64_t GetFileSize(const CStringW& path);
// The last-modification time in local time as yyyymmddhhmmss; empty when the
// file does not exist.
CStringW& GetFileTimeText(CStringW& out, const CStringW& path);
// path made full with its extension replaced (extension without the dot).
bool ReplaceExtension(CStringW& path, const CStringW& extension);
// Creates every missing folder of path (one after each '/' and at the end).
bool CreateFolderPath(const CStringW& path);
// The extension of the full path with its dot; empty when none.
CStringW& GetPathExtension(CStringW& out, const CStringW& path);
// The name of the full path, with its extension unless withoutExtension.
CStringW& GetPathFileName(CStringW& out, const CStringW& path, bool withoutExtension);
// True when there is no file; otherwise whether deleting it succeeded.
bool DeleteFileIfExists(const CStringW& path);
