#pragma once
// Writing documents to disk: the save and Save as commands, the question
// before closing, automatic backup copies, and the share lock a document
// keeps on its file while it is open.
//
// A save never destroys the only good copy. The document is written into a
// temporary file in the target's folder, which is flushed and synced; only
// when it is complete does the old file get its ".bak" name (a hard link, or a
// copy where links are not possible), and the temporary file is renamed over
// the target and the folder synced. A failed write deletes only the temporary
// file: the old file stays under its name, and the document keeps its name,
// its modified flag and its lock. rename() ignores share locks, so a target
// that is read-only or kept by another program is refused (3061) before it
// is replaced. Automatic copies are written the same way, and the previous
// copy goes only once the new one is complete, so one always exists; those of
// unnamed documents, and those the document's folder refuses, go into a
// per-user folder that only the user can read.
//
// The share lock: every document opened or saved under a name keeps a handle
// that denies other writers, taken before the file is read and only when no
// other program keeps the file. A save keeps it while the new file is written,
// then exchanges it in place for the writers' lock (refused when another
// program holds the file, or when the file is not the one the document was
// loaded from or last saved to: 3061 and text 9541). The new file is locked
// before it is renamed into place and the old lock goes only after that, so
// the document is never unlocked from its load until it is closed. A save and
// an open also remove the temporary files that killed saves left in the
// folder. The locks live here, by document, until the document list closes
// the document (ForgetDocument).

#include "core/CStringW.h"
#include "platform/FileSystem.h"

#include <memory>

class OrvCartella;
class TipoFile;

class DocumentSaver {
public:
    // Texts.
    static constexpr int kSaveFailedText = 3061;
    static constexpr int kBackupFailedText = 3062;
    static constexpr int kNameOfOpenFileText = 3054;
    static constexpr int kSaveChangesText = 3108;
    static constexpr int kReplaceWithNewVersionText = 3115;
    static constexpr int kProgramTitleText = 3201;
    static constexpr int kFileFilterText = 3421;
    static constexpr int kAutomaticCopyText = 3425;
    // Window notification: the caption changed.
    static constexpr int kCaptionChanged = 100;
    // Automatic copies try "auto_backup " and "auto_backup (2) " to "(9) ".
    static constexpr int kAutomaticCopyNames = 9;

    // Saves the document to path (made full; relative to the current folder).
    // See the file comment; true when the file on disk is the document. A
    // converted document's file is read back before it takes the name: one
    // the program would not open again is refused (3061 and 9543). On
    // failure causeText (when given) gets the text that says why after 3061,
    // 0 when there is none.
    static bool SaveTo(OrvCartella& document, const CStringW& path, bool showMessages, bool makeBackup,
                       int* causeText = nullptr);
    // SaveTo with messages and backup.
    static bool SaveToPath(OrvCartella& document, const CStringW& path, int* causeText = nullptr);
    // Whether path names the document's own file (both made canonical).
    static bool IsOwnFile(const OrvCartella& document, const CStringW& path);
    // Command "Save": asks 3115 for a converted file first; a read-only or
    // unnamed document goes through CmdSaveAs.
    static bool CmdSave(OrvCartella& document);
    // Command "Save as": the file choice (again while it names another open
    // document, 3054), then SaveToPath. False when cancelled or failed.
    static bool CmdSaveAs(OrvCartella& document);
    // Before closing: true when the document may be closed (not modified,
    // answered No, or saved).
    static bool QuerySaveChanges(OrvCartella& document);

    // The automatic backup copy of the document (called by the document list's
    // timer): where KeepAutomaticCopy puts it. When it can be written nowhere,
    // the message window says so (9548) at every try, without a warning box
    // (nobody may be there to close it); the list tries once an interval.
    // The document's own file, lock, name and modified flag are never touched.
    static bool MakeAutomaticCopy(OrvCartella& document);
    // Deletes the current automatic copy; false (nothing changed) when it
    // cannot be deleted. Also true when there is none.
    static bool DeleteAutomaticCopy(OrvCartella& document);
    // The automatic copy made when the program ends with nobody to answer:
    // beside the document, else (folder gone, full, closed to us or its nine
    // names taken) in the private folder under the same name rules. Nothing
    // is shown or asked. The copy's path; empty when it could be written
    // nowhere.
    static CStringW KeepAutomaticCopy(OrvCartella& document);
    // Name number n (1-9) of an automatic copy: folder + "auto_backup " +
    // "(n) " from n = 2 + the file name, or "." + the document extension for
    // an unnamed document. Empty when n is out of range or there is no folder.
    static CStringW AutomaticCopyName(const OrvCartella& document, int n);
    // The same name in the given folder (ending with '/').
    static CStringW AutomaticCopyNameIn(const OrvCartella& document, const CStringW& folder, int n);
    // The folder of automatic copies of unnamed documents, made (mode 0700)
    // when missing; ends with '/'. It and the program's folder above it may be
    // links of the user's own to folders of the user's own. Empty when it
    // cannot be made or is not the user's.
    static CStringW PrivateAutomaticCopyFolder();

    // The canonical form of a path: made full, links and "." / ".." resolved
    // as far as the path exists, the rest appended (a file that does not exist
    // yet keeps its name in its canonical folder). Empty for an empty path.
    static CStringW CanonicalPath(const CStringW& path);

    // Text after 3061 when the file on disk is no longer the one the document
    // was loaded from or last saved to.
    static constexpr int kChangedByOtherProgramText = 9541;
    // Text after 3061 when the converted document, written, would not load.
    static constexpr int kConvertedUnreadableText = 9543;
    // No automatic copy could be written anywhere (told at every try).
    static constexpr int kAutomaticCopyFailedText = 9548;

    // Share locks.
    // The open road locks the file before it reads it; the lock and the file
    // as it was then (the save compares it with the file on disk) go here.
    static void KeepOpenedFile(OrvCartella& document, std::unique_ptr<TipoFile> lock,
                               const FileSystem::FileInfo& loaded);
    // A share lock on path (FileSystem::OpenShareLock) in a file object, or
    // null when another program keeps the file or it cannot be written; info
    // gets the status of the locked file.
    static std::unique_ptr<TipoFile> TakeShareLock(const CStringW& path, FileSystem::FileInfo& info);
    static bool LockFile(OrvCartella& document);
    static void ReleaseLock(OrvCartella& document);
    static bool HasLock(const OrvCartella& document);
    // Releases the lock and forgets the document (it is being destroyed).
    static void ForgetDocument(const OrvCartella& document);

    // Removes the temporary files of saves that were killed from folder: ours
    // by their whole name ("~orvsave-" six letters or digits ".tmp"), plain
    // files of this user, older than a minute, and held by no process (a save
    // keeps its file locked until it has renamed it).
    static void RemoveStaleTempFiles(const CStringW& folder);
};
