#include "document/DocumentSaver.h"

#include "core/FileUtils.h"
#include "core/LangString.h"
#include "core/ProductConstants.h"
#include "core/TipoFile.h"
#include "core/Utf8.h"
#include "document/DocumentFileHeader.h"
#include "document/DocumentFileUtils.h"
#include "document/DocumentHost.h"
#include "document/DocumentList.h"
#include "document/DocumentLoader.h"
#include "document/NewFileDescriptor.h"
#include "document/OrvCartella.h"
#include "document/PromptService.h"
#include "document/TipoFileKovrel.h"
#include "document/WindowList.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "services/MsgMgr.h"
#include "services/ProgramSettings.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Paths that were saved into, keyed by the document's serial.
std::map<uint64_t, std::unique_ptr<TipoFile>>& ShareLocks() {
    static std::map<uint64_t, std::unique_ptr<TipoFile>> locks;
    return locks;
}

// The file each document was loaded from or last saved to, as it was then:
// a save refuses to replace a file that another program has put there since.
std::map<uint64_t, FileSystem::FileInfo>& KnownFiles() {
    static std::map<uint64_t, FileSystem::FileInfo> files;
    return files;
}

bool SameFile(const FileSystem::FileInfo& a, const FileSystem::FileInfo& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modifiedSeconds == b.modifiedSeconds;
}

// Closes a handle at the end of a scope.
struct HandleCloser {
    int fd = -1;
    ~HandleCloser() { FileSystem::CloseHandle(fd); }
};

// Prefix of the temporary files a save writes beside its target. Fixed and
// short, so that a long target name cannot make the temporary name too long.
constexpr const char16_t* kTempPrefix = u"~orvsave-";
// A temporary file of ours older than this that nobody holds is left over
// from a save that was killed.
constexpr int64_t kStaleTempSeconds = 60;

// Paths at most this long may fall back to a backup name with the extension "bak".
constexpr unsigned kShortPathLength = 13;

void ReportPath(const CStringW& path, int textId) {
    if (MsgMgr* messages = GetMsgMgr()) messages->ReportValue(path, textId);
}

bool SyncPath(const std::string& path, bool folder) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0) return false;
    bool ok = fsync(fd) == 0;
    // Some file systems cannot sync a folder; the file itself was synced.
    if (!ok && folder && (errno == EINVAL || errno == EROFS)) ok = true;
    close(fd);
    return ok;
}

// The process's umask without changing it (the portal's threads may be
// creating files at the same time).
mode_t CurrentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) return mode_t(std::stoul(line.substr(6), nullptr, 8) & 0777);
    }
    return 022;
}

// The replacement gets the owner (where we may set it) and the permission bits
// of the file it replaces; a new file those of a file created the usual way.
void TakePermissions(const std::string& target, const std::string& temp) {
    struct stat info {};
    if (stat(target.c_str(), &info) == 0) {
        // The super-user saving somebody's file gives it back to its owner;
        // when that fails the save goes on all the same.
        if (geteuid() == 0) (void)!chown(temp.c_str(), info.st_uid, info.st_gid);
        chmod(temp.c_str(), info.st_mode & 07777);
        return;
    }
    chmod(temp.c_str(), 0666 & ~CurrentUmask());
}

bool CopyWholeFile(const std::string& from, const std::string& to) {
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat info {};
    const mode_t mode = fstat(in, &info) == 0 ? mode_t(info.st_mode & 0777) : mode_t(0600);
    const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (out < 0) {
        close(in);
        return false;
    }
    bool ok = true;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(in, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        for (ssize_t done = 0; done < n && ok;) {
            const ssize_t w = write(out, buffer + done, size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            ok = w > 0;
            done += w > 0 ? w : 0;
        }
        if (!ok) break;
    }
    ok = fsync(out) == 0 && ok;
    ok = close(out) == 0 && ok;
    close(in);
    if (!ok) unlink(to.c_str());
    return ok;
}

// The old file under a backup name, made without moving it: it stays the
// target until the new file is renamed over it.
bool KeepAsBackup(const CStringW& target, const CStringW& backup) {
    if (!backup.HasText() || !RemoveExistingFile(backup)) return false;
    const std::string from = TextToUtf8(target);
    const std::string to = TextToUtf8(backup);
    return link(from.c_str(), to.c_str()) == 0 || CopyWholeFile(from, to);
}

bool MakeBackup(const CStringW& target) {
    if (!FileExists(target)) return true;
    if (KeepAsBackup(target, GetBackupFileName(target))) return true;
    if (target.GetLength() > kShortPathLength) return false;
    CStringW shortName = target;
    return ReplaceExtension(shortName, CStringW(u"bak")) && KeepAsBackup(target, shortName);
}

enum class WriteResult { kWritten, kCannotCreate, kWriteFailed };

// The document into a new temporary file of folder, complete and synced. The
// file is locked while it is written (the stream holds the writers' lock) and
// after that by lockHandle, the share lock of FileSystem::OpenShareLock, until
// the caller closes it: no clean-up takes it for a left-over, and once renamed
// it is the document's lock on its new file (-1 when it could not be taken);
// written gets the status of the file.
WriteResult WriteTempFile(OrvCartella& document, const CStringW& folder, CStringW& temp, int& lockHandle,
                          FileSystem::FileInfo& written) {
    lockHandle = -1;
    DocumentSaver::RemoveStaleTempFiles(folder);
    if (!MakeTempFileName(temp, folder, CStringW(kTempPrefix)).HasText()) return WriteResult::kCannotCreate;
    TipoFileKovrel file(temp);
    if (!file.Open(TipoFile::kWriteUpdate, false)) {
        RemoveExistingFile(temp);
        return WriteResult::kCannotCreate;
    }
    DocumentLoader writer(&file, &document);
    bool ok = writer.Save();
    // Buffered bytes reach the file only now: a full disk may show here.
    ok = file.Close() && ok;
    ok = ok && SyncPath(TextToUtf8(temp), false);
    if (!ok) {
        RemoveExistingFile(temp);
        return WriteResult::kWriteFailed;
    }
    lockHandle = FileSystem::OpenShareLock(TextToUtf8(temp), written);
    return WriteResult::kWritten;
}

// Whether the file at path loads as the open road loads it: header, a
// document of its type, the whole record tree and the binding to its logic.
bool WouldLoad(const CStringW& path) {
    TipoFileKovrel file(path);
    if (!file.Open(TipoFile::kRead, false)) return false;
    const DocumentList::FileReading reading =
        DocumentList::ReadDocumentFile(file, CurrentProgramSettings(), false, nullptr);
    file.Close();
    return reading.headerRead && reading.document && reading.failure == 0;
}

CStringW FolderOf(const CStringW& path) {
    CStringW folder;
    GetPathFolder(folder, path);
    return folder;
}

CStringW NameOf(const CStringW& path) {
    CStringW folder = FolderOf(path);
    CStringW name;
    path.TailFrom(name, folder.GetLength());
    return name;
}

// The folder of a document's automatic copies: its own folder, or the
// private one for an unnamed document.
CStringW CopyFolderOf(const OrvCartella& document) {
    const CStringW& fileName = document.GetFileName();
    return fileName.HasText() ? FolderOf(fileName) : DocumentSaver::PrivateAutomaticCopyFolder();
}

// Whether both paths name one file (a folder may be reached by two ways).
bool SameFileAt(const CStringW& a, const CStringW& b) {
    struct stat first {};
    struct stat second {};
    return lstat(TextToUtf8(a).c_str(), &first) == 0 && lstat(TextToUtf8(b).c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool IsPlainFile(const CStringW& path) {
    struct stat info {};
    return lstat(TextToUtf8(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The document written as an automatic copy under the first free name in
// folder, which becomes its automatic backup path and enters recent list 1;
// name gets the name tried. The document's previous copy counts as free: the
// new one is written completely under a temporary name first and then takes
// its place in one step, so that a copy that cannot be written (a full disk)
// leaves the previous one as it was. A previous copy elsewhere goes only once
// the new one is in place. False when no copy was written.
bool WriteAutomaticCopyIn(OrvCartella& document, const CStringW& folder, CStringW& name) {
    const CStringW previous = document.GetAutomaticBackupPath();
    name = CStringW();
    bool replacesPrevious = false;
    for (int n = 1; n <= DocumentSaver::kAutomaticCopyNames && !name.HasText(); ++n) {
        const CStringW candidate = DocumentSaver::AutomaticCopyNameIn(document, folder, n);
        if (!candidate.HasText()) return false;
        if (previous.HasText() && candidate == previous && IsPlainFile(candidate)) {
            name = candidate;
            replacesPrevious = true;
        } else if (!FileExists(candidate)) {
            name = candidate;
        }
    }
    if (!name.HasText()) return false;
    CStringW temp;
    HandleCloser tempLock;
    FileSystem::FileInfo written;
    if (WriteTempFile(document, FolderOf(name), temp, tempLock.fd, written) != WriteResult::kWritten)
        return false;
    // Only the previous copy is replaced; never a file that appeared
    // meanwhile under a free name: that one is somebody's.
    const bool placed = replacesPrevious
                            ? std::rename(TextToUtf8(temp).c_str(), TextToUtf8(name).c_str()) == 0
                            : RenameFile(temp, name);
    if (!placed) {
        RemoveExistingFile(temp);
        return false;
    }
    SyncPath(TextToUtf8(FolderOf(name)), true);
    // A previous copy that cannot be deleted stays on disk and listed, as
    // after a crash.
    if (previous.HasText() && !replacesPrevious && !SameFileAt(previous, name) &&
        RemoveExistingFile(previous))
        RemoveRecentFile(1, previous);
    document.SetAutomaticBackupPath(name);
    AddRecentFile(1, name);
    CurrentProgramSettings().Save();
    return true;
}

// The automatic copy beside the document (an unnamed one's in the private
// folder), else, when that folder is gone, full, closed to us or all its
// names are taken, in the private folder under the same name rules. The
// timer's copy and the end's copy both come here, so that they land, and are
// listed for the next start, alike. A copy written lets the next failure be
// told again.
bool WriteAutomaticCopy(OrvCartella& document, CStringW& name) {
    const CStringW folder = CopyFolderOf(document);
    bool written = folder.HasText() && WriteAutomaticCopyIn(document, folder, name);
    if (!written) {
        const CStringW privateFolder = DocumentSaver::PrivateAutomaticCopyFolder();
        written = privateFolder.HasText() && privateFolder != folder &&
                  WriteAutomaticCopyIn(document, privateFolder, name);
    }
    if (written) document.MarkChangesCopied();
    return written;
}

// A folder of the user's own: a real folder of this user, or a link of this
// user's own to such a folder (kept elsewhere, with other dotfiles). Anybody
// else's folder or link could take the copies where others can read them.
bool IsOwnFolder(const std::string& path) {
    struct stat entry {};
    if (lstat(path.c_str(), &entry) != 0 || entry.st_uid != geteuid()) return false;
    if (S_ISDIR(entry.st_mode)) return true;
    struct stat target {};
    return S_ISLNK(entry.st_mode) && stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode) &&
           target.st_uid == geteuid();
}

} // namespace

bool DocumentSaver::SaveTo(OrvCartella& document, const CStringW& path, bool showMessages, bool makeBackup,
                           int* causeText) {
    document.PrepareForSave();
    const CStringW oldPath = document.GetFileName();
    const CStringW newPath = CanonicalPath(path);
    const bool ownFile = oldPath.HasText() && newPath.HasText() && CanonicalPath(oldPath) == newPath;
    if (causeText) *causeText = 0;
    // The document stays what it was: its name, its flags and its lock.
    const auto fail = [&](int detailText) {
        if (causeText) *causeText = detailText;
        if (showMessages) {
            ReportPath(newPath.HasText() ? newPath : path, kSaveFailedText);
            if (detailText) ReportPath(newPath, detailText);
        }
        if (!document.IsReadOnly() && oldPath.HasText() && !HasLock(document)) LockFile(document);
        return false;
    };
    if (!newPath.HasText()) return fail(0);
    // A document opened read-only was loaded while another program held its
    // file: that program may save (or has saved) rows this one never saw, so
    // the file is never replaced from here (the window offers Save as).
    if (ownFile && document.IsReadOnly()) {
        FileSystem::FileInfo onDisk;
        const auto known = KnownFiles().find(document.GetSerial());
        const bool changed = known == KnownFiles().end() ||
                             !FileSystem::GetFileInfo(TextToUtf8(newPath), onDisk) ||
                             !SameFile(known->second, onDisk);
        return fail(changed ? kChangedByOtherProgramText : DocumentList::kReadOnlyText);
    }
    const CStringW folder = FolderOf(newPath);
    CStringW temp;
    HandleCloser tempLock;
    FileSystem::FileInfo written;
    // The document's own lock stays while the new file is written: nobody
    // opens the file for writing meanwhile.
    if (WriteTempFile(document, folder, temp, tempLock.fd, written) != WriteResult::kWritten) return fail(0);
    // Unlocked, the new file would be free for a moment once it has the name.
    if (tempLock.fd < 0) {
        RemoveExistingFile(temp);
        return fail(0);
    }
    // A conversion that went wrong must not leave a file nobody can open,
    // least of all in place of the old one.
    if (document.IsConverted() && !WouldLoad(temp)) {
        RemoveExistingFile(temp);
        return fail(kConvertedUnreadableText);
    }

    // rename() would replace a read-only file or one that another program
    // keeps. The document's own file: its share lock is exchanged in place for
    // the writers' lock. Any other file: its writers' lock is taken. Either is
    // held until the new file, locked since it was written, has the name, so
    // that no other program can take the document at any moment of the save.
    const std::string target = TextToUtf8(newPath);
    const std::string writtenPath = TextToUtf8(temp);
    const bool targetExists = FileExists(newPath);
    const auto ownLock = ShareLocks().find(document.GetSerial());
    TipoFile* exchanged = nullptr;
    HandleCloser targetLock;
    const auto refuse = [&](int detailText) {
        if (exchanged) exchanged->ExchangeShareLock(false);
        RemoveExistingFile(temp);
        return fail(detailText);
    };
    if (targetExists) {
        FileSystem::FileInfo onDisk;
        if (ownFile && ownLock != ShareLocks().end() && ownLock->second->HasShareLock()) {
            if (!ownLock->second->ExchangeShareLock(true)) return refuse(0);
            exchanged = ownLock->second.get();
            if (!FileSystem::GetFileInfo(target, onDisk)) return refuse(0);
        } else {
            targetLock.fd = FileSystem::OpenLockedForReplace(target, onDisk);
            if (targetLock.fd < 0) return refuse(0);
        }
        const auto known = KnownFiles().find(document.GetSerial());
        if (ownFile && known != KnownFiles().end() && !SameFile(known->second, onDisk))
            return refuse(kChangedByOtherProgramText);
    }
    if (makeBackup && CurrentProgramSettings().CreateBackup &&
        (ownFile || HasLock(document) || !IsFileReadOnlyOrLocked(oldPath)) && targetExists &&
        !MakeBackup(newPath) && showMessages) {
        ReportPath(newPath + CStringW(u".bak"), kBackupFailedText);
    }
    TakePermissions(target, writtenPath);
    if (std::rename(writtenPath.c_str(), target.c_str()) != 0) return refuse(0);
    SyncPath(TextToUtf8(folder), true);

    if (oldPath.HasText() && !ownFile) {
        RemoveRecentFile(0, newPath);
        AddRecentFile(0, oldPath);
    }
    document.SetFileName(newPath);
    document.SetModified(false);
    document.SetReadOnly(false);
    document.SetConverted(false);
    // The new file's lock becomes the document's; the old file's lock goes
    // only now, with the new file in place.
    auto lock = std::make_unique<TipoFile>(newPath);
    lock->AdoptShareLock(tempLock.fd);
    tempLock.fd = -1;
    ShareLocks()[document.GetSerial()] = std::move(lock);
    FileSystem::FileInfo saved;
    KnownFiles()[document.GetSerial()] = FileSystem::GetFileInfo(target, saved) ? saved : written;
    DeleteAutomaticCopy(document);
    if (WindowList* windows = GetWindowList())
        windows->NotifyDocumentWindows(&document, kCaptionChanged, 0, 0);
    return true;
}

bool DocumentSaver::SaveToPath(OrvCartella& document, const CStringW& path, int* causeText) {
    return SaveTo(document, path, true, true, causeText);
}

bool DocumentSaver::IsOwnFile(const OrvCartella& document, const CStringW& path) {
    const CStringW own = CanonicalPath(document.GetFileName());
    return own.HasText() && own == CanonicalPath(path);
}

bool DocumentSaver::CmdSave(OrvCartella& document) {
    const CStringW name = document.GetFileName();
    if (name.HasText() && document.IsConverted()) {
        const CStringW question = LoadLangString(kReplaceWithNewVersionText) + CStringW(u"\n") + name;
        if (GetPromptService().AskYesNo(question, LoadLangString(kProgramTitleText)) != PromptService::kYes)
            return false;
    }
    if (!document.IsReadOnly() && name.HasText()) return SaveToPath(document, name);
    return CmdSaveAs(document);
}

bool DocumentSaver::CmdSaveAs(OrvCartella& document) {
    PromptService::FileChoice request;
    request.save = true;
    request.defaultExtension = GetDocumentExtension();
    request.filter = LoadLangString(kFileFilterText);
    request.askBeforeOverwrite = true;
    if (document.GetFileName().HasText())
        request.initialFile = document.GetFileName();
    else
        request.initialFolder = CurrentProgramSettings().LastDirectory;
    for (;;) {
        CStringW chosen;
        if (!GetPromptService().ChooseFile(request, chosen)) return false;
        chosen.TrimChar(u' ');
        if (!chosen.HasText()) return false;
        const CStringW full = CanonicalPath(chosen);
        CurrentProgramSettings().LastDirectory = FolderOf(full);
        const DocumentList* list = GetDocumentList();
        const OrvCartella* other = list ? list->FindByPath(full, false) : nullptr;
        if (other && other != &document) {
            ReportPath(full, kNameOfOpenFileText);
            request.initialFile = full;
            continue;
        }
        return SaveToPath(document, full);
    }
}

bool DocumentSaver::QuerySaveChanges(OrvCartella& document) {
    if (!document.IsModified()) return true;
    const CStringW title = LoadLangString(kProgramTitleText);
    const int answer = GetPromptService().AskYesNoCancel(
        LoadLangString(kSaveChangesText) + document.GetWindowTitle(), title);
    if (answer == PromptService::kNo) return true;
    if (answer != PromptService::kYes) return false;
    const CStringW name = document.GetFileName();
    if (name.HasText() && document.IsConverted()) {
        const CStringW question = LoadLangString(kReplaceWithNewVersionText) + CStringW(u"\n") + name;
        if (GetPromptService().AskYesNo(question, title) != PromptService::kYes) return CmdSaveAs(document);
    }
    if (!document.IsReadOnly() && name.HasText()) return SaveToPath(document, name);
    return CmdSaveAs(document);
}

bool DocumentSaver::MakeAutomaticCopy(OrvCartella& document) {
    // First, so that a copy that fails also waits for the next interval.
    document.MarkAutomaticCopyTime();
    document.PrepareForSave();
    CStringW name;
    if (WriteAutomaticCopy(document, name)) return true;
    // At every try, once an interval: every transaction of the command socket
    // empties the message window, and this is the only word that the changes
    // are kept nowhere. Listed, never a box: nobody may be there to close it,
    // and while it is open the window answers other programs only that it is busy.
    const MsgMgr::WarningsHeldScope held(GetMsgMgr());
    ReportPath(document.GetFileName().HasText() ? document.GetFileName() : document.GetWindowTitle(),
               kAutomaticCopyFailedText);
    return false;
}

CStringW DocumentSaver::KeepAutomaticCopy(OrvCartella& document) {
    document.MarkAutomaticCopyTime();
    document.PrepareForSave();
    CStringW name;
    return WriteAutomaticCopy(document, name) ? name : CStringW();
}

bool DocumentSaver::DeleteAutomaticCopy(OrvCartella& document) {
    const CStringW path = document.GetAutomaticBackupPath();
    if (!path.HasText()) return true;
    if (!RemoveExistingFile(path)) return false;
    RemoveRecentFile(1, path);
    CurrentProgramSettings().Save();
    document.SetAutomaticBackupPath(CStringW());
    return true;
}

CStringW DocumentSaver::AutomaticCopyName(const OrvCartella& document, int n) {
    if (n < 1 || n > kAutomaticCopyNames) return CStringW();
    return AutomaticCopyNameIn(document, CopyFolderOf(document), n);
}

CStringW DocumentSaver::AutomaticCopyNameIn(const OrvCartella& document, const CStringW& folder, int n) {
    if (n < 1 || n > kAutomaticCopyNames || !folder.HasText()) return CStringW();
    const CStringW& fileName = document.GetFileName();
    CStringW name = folder + LoadLangString(kAutomaticCopyText);
    if (n > 1) {
        CStringW number;
        number.SetInt(n, true);
        name += CStringW(u"(") + number + CStringW(u") ");
    }
    if (fileName.HasText())
        name += NameOf(fileName);
    else
        name += CStringW(u".") + GetDocumentExtension();
    return name;
}

CStringW DocumentSaver::PrivateAutomaticCopyFolder() {
    const std::string data = Folders::DataFolder();
    if (data.empty()) return CStringW();
    const std::string program = data + "/orvane";
    const std::string path = program + "/autobackup";
    if (!Folders::MakeFolderPath(path, 0700)) return CStringW();
    // Only folders of ours hold the copies, the last one closed to everybody else.
    if (!IsOwnFolder(program) || !IsOwnFolder(path)) return CStringW();
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return CStringW();
    if ((info.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0) return CStringW();
    return Utf8ToText(path + "/");
}

CStringW DocumentSaver::CanonicalPath(const CStringW& path) {
    CStringW full;
    GetFullPath(full, path);
    if (!full.HasText()) return full;
    // ".." is resolved after the links before it, as the system does, so the
    // path is made absolute without resolving anything by its text.
    std::string absolute = TextToUtf8(path);
    if (absolute.empty() || absolute.front() != '/')
        absolute = TextToUtf8(GetCurrentFolder()) + "/" + absolute;
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
    if (error || canonical.empty() || canonical.string().front() != '/') return full;
    return Utf8ToText(canonical.string());
}

void DocumentSaver::KeepOpenedFile(OrvCartella& document, std::unique_ptr<TipoFile> lock,
                                   const FileSystem::FileInfo& loaded) {
    ReleaseLock(document);
    if (lock && lock->HasShareLock()) ShareLocks()[document.GetSerial()] = std::move(lock);
    KnownFiles()[document.GetSerial()] = loaded;
}

std::unique_ptr<TipoFile> DocumentSaver::TakeShareLock(const CStringW& path, FileSystem::FileInfo& info) {
    const int handle = FileSystem::OpenShareLock(TextToUtf8(path), info);
    if (handle < 0) return nullptr;
    auto lock = std::make_unique<TipoFile>(path);
    lock->AdoptShareLock(handle);
    return lock;
}

bool DocumentSaver::LockFile(OrvCartella& document) {
    ReleaseLock(document);
    if (!document.GetFileName().HasText()) return false;
    FileSystem::FileInfo unused;
    auto lock = TakeShareLock(document.GetFileName(), unused);
    if (!lock) return false;
    ShareLocks()[document.GetSerial()] = std::move(lock);
    return true;
}

void DocumentSaver::RemoveStaleTempFiles(const CStringW& folder) {
    const std::string base = TextToUtf8(folder);
    std::vector<FileSystem::FolderEntry> entries;
    if (base.empty() || !FileSystem::ListFolder(base, entries)) return;
    const std::string prefix = TextToUtf8(CStringW(kTempPrefix));
    const int64_t now = int64_t(std::time(nullptr));
    for (const FileSystem::FolderEntry& entry : entries) {
        if (entry.isFolder || !FileSystem::IsUniqueFileName(entry.name, prefix)) continue;
        const std::string path = (base.back() == '/' ? base : base + "/") + entry.name;
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        // In a shared folder another user's file is not ours to judge.
        if (info.st_uid != geteuid()) continue;
        if (now - int64_t(info.st_mtim.tv_sec) < kStaleTempSeconds) continue;
        FileSystem::FileInfo locked;
        const int fd = FileSystem::OpenLockedForReplace(path, locked);
        if (fd < 0) continue;
        // Only the file that was locked, not one that took its name meanwhile.
        if (locked.device == uint64_t(info.st_dev) && locked.inode == uint64_t(info.st_ino))
            unlink(path.c_str());
        FileSystem::CloseHandle(fd);
    }
}

void DocumentSaver::ReleaseLock(OrvCartella& document) {
    ShareLocks().erase(document.GetSerial());
}

bool DocumentSaver::HasLock(const OrvCartella& document) {
    const auto it = ShareLocks().find(document.GetSerial());
    return it != ShareLocks().end() && it->second->HasShareLock();
}

void DocumentSaver::ForgetDocument(const OrvCartella& document) {
    ShareLocks().erase(document.GetSerial());
    KnownFiles().erase(document.GetSerial());
}
