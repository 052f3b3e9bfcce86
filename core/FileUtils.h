#pragma once
// Free functions on paths, folders and whole files. Paths are Linux paths
// ('/' separates folders, names compare exactly); they reach the file system
// as UTF-8. The functions that test, create or remove one path answer an empty
// path as a missing one without touching the file system. Nothing here throws:
// failures answer false or the empty text, and errno keeps the reason.

#include "core/CStringA.h"
#include "core/CStringW.h"

#include <string_view>

class ContCampo;

bool FileExists(const CStringW& path);
// What stands at a path, for saying why a file cannot be opened: nothing, a
// folder, something we may not read (also behind a folder we may not enter,
// and anything that is not a regular file: a device, a pipe, a socket), or a
// regular file we can read.
enum class PathKind { kMissing, kFolder, kUnreadable, kReadableFile };
PathKind ClassifyPath(const CStringW& path);
// False for a missing file; true when it is read-only or another handle keeps
// it (a document open in another instance, a file being written).
bool IsFileReadOnlyOrLocked(const CStringW& path);
// True when nothing exists at path; else whether deleting the file succeeded.
bool RemoveExistingFile(const CStringW& path);
// Renames or moves; never replaces an existing target.
bool RenameFile(const CStringW& from, const CStringW& to);
bool CreateFolder(const CStringW& path);
bool ChangeFolder(const CStringW& path);
CStringW GetCurrentFolder();
// The system's temporary folder, ending with '/'.
CStringW GetTempFolder();
// Creates a new empty file in folder (the temporary folder when empty) named
// prefix ("temp" when empty) + six unique characters + ".tmp"; out = its path,
// empty on failure.
CStringW& MakeTempFileName(CStringW& out, const CStringW& folder, const CStringW& prefix);
// The absolute form of path: relative paths are taken from the current folder,
// "." and ".." and doubled separators are resolved by the text alone (links are
// not followed, the path need not exist). Empty when it cannot be formed.
CStringW& GetFullPath(CStringW& out, const CStringW& path);
// The folder part of path up to and including its last '/'; empty when none.
CStringW& GetPathFolder(CStringW& out, const CStringW& path);
// path for display in at most maxLength units: relative to the user's
// documents folder when inside it, and with leading folders replaced by "..."
// when still too long. maxLength 1-9 counts as 20; 0 or less: no cutting.
CStringW& ShortenPathForDisplay(CStringW& out, const CStringW& path, int maxLength);
// The same with the documents folder given (empty: none known).
CStringW& ShortenPathForDisplay(CStringW& out, const CStringW& path, int maxLength,
                                const CStringW& documentsFolder);

// Listing patterns: '*' any run of characters, '?' one character; a name
// without a dot also matches as if it ended with one, so "*.*" matches every
// name and "name.*" matches "name". Exact case.
bool MatchesFilePattern(const CStringW& name, const CStringW& pattern);
// Appends the full paths of the files (not folders) in folder that match the
// pattern under the keys after out's highest key, in name order; when
// recursive, then those of each subfolder in turn, depth first. Always true.
bool ListFiles(const CStringW& folder, const CStringW& pattern, ContCampo& out, bool recursive);
// The same for the subfolders of folder that match the pattern.
bool ListSubfolders(const CStringW& folder, const CStringW& pattern, ContCampo& out);

// Every byte of a regular file; false (out empty) when it cannot be opened or
// read, or when it is larger than a text can hold.
bool ReadFileBytes(const CStringW& path, CStringA& out);
// How the bytes of a text file are decoded.
enum class TextEncoding { kAnsi, kUtf8, kUtf8WithMark, kUtf16BigEndian, kUtf16LittleEndian };
// The one rule for every text file read: a byte-order mark decides (UTF-8,
// UTF-16 big- or little-endian); else bytes beyond ASCII that are well-formed
// UTF-8 are UTF-8, whatever assumeUtf8 says (a text in a single-byte code page
// is almost never such UTF-8); else UTF-8 when assumeUtf8, else the ANSI code
// page.
TextEncoding ChooseTextEncoding(std::string_view bytes, bool assumeUtf8);
// A whole text file, decoded as ChooseTextEncoding says. False under the same
// conditions as ReadFileBytes.
bool ReadTextFile(const CStringW& path, CStringW& out, bool assumeUtf8);
// The bytes of a text file decoded by the rules of ReadTextFile.
void DecodeTextBytes(std::string_view bytes, CStringW& out, bool assumeUtf8);
// Whether bytes are a text by those rules: no NUL, and well-formed UTF-8 or
// UTF-16 where that is the encoding (the ANSI code page takes any other byte).
bool IsPlainTextBytes(std::string_view bytes, bool assumeUtf8);
