// The open road of the list of open documents: a file made into a document,
// checked against the program version and its password, locked against other
// writers (or opened read-only), and added to the list.

#include "core/FileUtils.h"
#include "core/LangString.h"
#include "core/ProductConstants.h"
#include "core/TipoFile.h"
#include "core/Utf8.h"
#include "core/VersionNumber.h"
#include "document/DocumentFileHeader.h"
#include "document/DocumentList.h"
#include "document/DocumentLoader.h"
#include "document/DocumentSaver.h"
#include "document/NewFileDescriptor.h"
#include "document/OrvAction.h"
#include "document/OrvCartella.h"
#include "document/PromptService.h"
#include "document/TipoFileKovrel.h"
#include "platform/FileSystem.h"
#include "services/MsgMgr.h"
#include "services/ProgramSettings.h"

#include <memory>

namespace {

void Report(int textId) {
    if (MsgMgr* messages = GetMsgMgr()) messages->Report(textId);
}

void ReportPath(const CStringW& path, int textId) {
    if (MsgMgr* messages = GetMsgMgr()) messages->ReportValue(path, textId);
}

// Clears a flag on every way out of a scope.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

CStringW FileNameOnly(const CStringW& path) {
    CStringW folder;
    GetPathFolder(folder, path);
    CStringW name;
    path.TailFrom(name, folder.GetLength());
    return name;
}

// "Not found" only where nothing is: a folder or a file we may not read says so.
int CannotOpenText(const CStringW& path) {
    switch (ClassifyPath(path)) {
    case PathKind::kMissing:
        return DocumentList::kFileNotFoundText;
    case PathKind::kFolder:
        return DocumentList::kFolderText;
    default:
        return DocumentList::kUnreadableText;
    }
}

// The lock taken before reading stays with the document (none: read-only,
// with 3074 when asked); a read-only document remembers its file too, so a
// save onto it is refused.
void KeepOpenedDocument(OrvCartella& document, std::unique_ptr<TipoFile> lock,
                        const FileSystem::FileInfo& loadedFile, bool warnReadOnly) {
    const CStringW path = document.GetFileName();
    if (!lock) {
        document.SetReadOnly(true);
        if (warnReadOnly) ReportPath(path, DocumentList::kReadOnlyText);
    }
    DocumentSaver::KeepOpenedFile(document, std::move(lock), loadedFile);
    // Killed saves leave their temporary files beside the document.
    CStringW folder;
    DocumentSaver::RemoveStaleTempFiles(GetPathFolder(folder, path));
}

} // namespace

OrvCartella* DocumentList::OpenDocument(const CStringW& pathIn, const CStringW* password, bool& wasOpen,
                                        bool warnReadOnly, bool showMessages, bool updateRecentList,
                                        bool checkPassword) {
    wasOpen = false;
    lastOpenFailure_ = kFileNotFoundText;
    const CStringW path = DocumentSaver::CanonicalPath(pathIn);
    if (!path.HasText()) return nullptr;
    if (OrvCartella* open = FindByPath(path, false)) {
        wasOpen = true;
        lastOpenFailure_ = 0;
        return open;
    }
    lastOpenFailure_ = kUnreadableText;
    // A message handled during a long load must not start a second one.
    if (openingInProgress_) return nullptr;
    FlagScope opening(openingInProgress_);

    // The file is locked against writers before it is read, so that no other
    // program replaces it between the reading and the lock; the file as it is
    // now is what a save later expects to find on disk. Without the lock
    // (read-only, or kept by another program) the document is read-only.
    FileSystem::FileInfo loadedFile;
    std::unique_ptr<TipoFile> lock = DocumentSaver::TakeShareLock(path, loadedFile);
    if (!lock) FileSystem::GetFileInfo(TextToUtf8(path), loadedFile);

    TipoFileKovrel file(path);
    if (!file.Open(TipoFile::kRead, false)) {
        lastOpenFailure_ = CannotOpenText(path);
        if (showMessages) ReportPath(path, lastOpenFailure_);
        return nullptr;
    }
    FileReading reading = ReadDocumentFile(file, Settings(), checkPassword, password);
    if (!reading.headerRead) {
        file.Close();
        // The import checks the password of the old file itself, once; the
        // converted document keeps the share lock taken above.
        bool passwordRefused = false;
        std::unique_ptr<OrvCartella> imported =
            ImportVersion2File(path, password, checkPassword, &passwordRefused);
        if (!imported) {
            // A refused password has said so (3064); the format was fine.
            lastOpenFailure_ = passwordRefused ? kInvalidPasswordText : kInvalidFormatText;
            if (showMessages && !passwordRefused) ReportPath(path, kInvalidFormatText);
            return nullptr;
        }
        imported->SetFileName(path);
        KeepOpenedDocument(*imported, std::move(lock), loadedFile, warnReadOnly && showMessages);
        OrvCartella* added = AddDocument(std::move(imported));
        if (updateRecentList) AddRecentFile(0, added->GetFileName());
        lastOpenFailure_ = 0;
        return added;
    }
    if (reading.failure) {
        lastOpenFailure_ = reading.failure;
        if (showMessages && reading.failure == kInvalidFormatText) ReportPath(path, kInvalidFormatText);
        return nullptr;
    }
    std::unique_ptr<OrvCartella> document = std::move(reading.document);
    lastOpenFailure_ = kUnreadableText;

    if (showMessages) {
        const VersionNumber advised(document->GetVersions().minToOpen);
        if (GetProgramVersion() < advised) {
            const int answer = GetPromptService().AskYesNo(LoadLangString(kUpdateProgramQuestion),
                                                           LoadLangString(kProgramTitleText));
            if (answer != PromptService::kYes) return nullptr;
        }
        OrvAction* logic = document->GetAction();
        if (logic && !logic->ConfirmOpen(true)) return nullptr;
    }

    file.Close();
    document->SetFileName(path);
    // A conversion that asked for the password while reading is not asked again.
    if (checkPassword && !reading.passwordChecked &&
        !CheckPassword(*document, password ? *password : CStringW())) {
        lastOpenFailure_ = kInvalidPasswordText;
        return nullptr;
    }

    KeepOpenedDocument(*document, std::move(lock), loadedFile, warnReadOnly && showMessages);
    if (!document->IsConverted()) document->SetModified(false);
    OrvCartella* added = AddDocument(std::move(document));
    if (updateRecentList) RemoveRecentFile(0, added->GetFileName());
    lastOpenFailure_ = 0;
    return added;
}

DocumentList::FileReading DocumentList::ReadDocumentFile(TipoFileKovrel& file,
                                                         const ProgramSettings& settings, bool checkPassword,
                                                         const CStringW* password) {
    FileReading reading;
    DocumentFileHeader header;
    if (!ReadDocumentFileHeader(file, header)) return reading;
    reading.headerRead = true;
    const FileTypeTriple type = header.GetFileType();
    NewFileDescriptor descriptor(type.GetGroup(), type.GetKind(), FileTypeTriple::kDefaultVariant);
    descriptor.TakeDefaultsFrom(settings);
    reading.document = CreateDocument(descriptor);
    if (!reading.document) {
        reading.failure = kCannotOpenKindText;
        return reading;
    }
    DocumentLoader loader(&file, reading.document.get());
    loader.SetPasswordCheck(checkPassword, password);
    const bool loaded = loader.Load();
    // A conversion replaces the document it was given by one it made.
    if (loader.GetDocument() != reading.document.get()) {
        (void)reading.document.release();
        reading.document.reset(loader.GetDocument());
    }
    reading.passwordChecked = loader.IsPasswordChecked();
    if (!loaded || !reading.document) {
        reading.failure = loader.IsPasswordRefused() ? kInvalidPasswordText : kInvalidFormatText;
        reading.document.reset();
    }
    return reading;
}

OrvCartella* DocumentList::OpenDocumentSimple(const CStringW& path, const CStringW* password, bool& wasOpen,
                                              bool warnReadOnly) {
    return OpenDocument(path, password, wasOpen, warnReadOnly, true, true, true);
}

OrvCartella* DocumentList::OpenFileInteractive(bool& wasOpen, bool warnReadOnly, const CStringW& title) {
    return OpenFileInteractiveWithName(CStringW(), wasOpen, warnReadOnly, title);
}

OrvCartella* DocumentList::OpenFileInteractiveWithName(const CStringW& proposedName, bool& wasOpen,
                                                       bool warnReadOnly, const CStringW& title) {
    wasOpen = false;
    PromptService::FileChoice request;
    request.title = title;
    request.defaultExtension = GetDocumentExtension();
    request.filter = LoadLangString(kFileFilterText);
    if (proposedName.HasText())
        request.initialFile = proposedName;
    else
        request.initialFolder = Settings().LastDirectory;
    CStringW chosen;
    if (!GetPromptService().ChooseFile(request, chosen)) return nullptr;
    chosen.TrimChar(u' ');
    if (!chosen.HasText()) return nullptr;
    const CStringW full = DocumentSaver::CanonicalPath(chosen);
    GetPathFolder(Settings().LastDirectory, full);
    const CStringW noPassword;
    return OpenDocumentSimple(full, &noPassword, wasOpen, warnReadOnly);
}

bool DocumentList::CheckPassword(OrvCartella& document, const CStringW& given) {
    const DocumentBaseData& data = document.GetBaseData();
    if (!given.HasText() && !data.HasPassword()) return true;
    if (given.HasText()) {
        if (data.HasPassword() && DocumentBaseData::PasswordMatches(data.PW, given)) return true;
        Report(kInvalidPasswordText);
        return false;
    }
    // Nobody can answer a box: the password had to be given.
    if (!PromptService::CanAsk()) {
        Report(kInvalidPasswordText);
        return false;
    }
    const CStringW prompt = LoadLangString(kEnterPasswordText);
    const CStringW name = FileNameOnly(document.GetFileName());
    for (int attempt = 1; attempt <= kPasswordAttempts; ++attempt) {
        CStringW typed;
        if (!GetPromptService().AskPassword(prompt, name, kPasswordHelpTopic, typed)) break;
        if (DocumentBaseData::PasswordMatches(data.PW, typed)) return true;
        if (attempt < kPasswordAttempts) Report(kInvalidPasswordText);
    }
    Report(kTooManyAttemptsText);
    return false;
}
