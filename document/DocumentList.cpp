/*
 * Owns the open documents in a vector of unique_ptr, newest at the front, and carries them through
 * creation, closing, saving and automatic backup copies. A close asked while a command runs on a
 * document is recorded as a DeferredClose; FinishDeferredClose, which DocumentCommandScope calls
 * when a command ends, carries it out. Destroy drops any such record together with the document's
 * automatic copy and saver state. Settings come from the pointer given at construction or, without
 * one, from CurrentProgramSettings. The program-wide list pointer and the recent-file helpers,
 * whose lists live in the program settings, sit at the end.
 */
#include "document/DocumentList.h"

#include "services/SorgenteCopy.h"

#include "services/MsgMgr.h"
#include "services/ProgramSettings.h"
#include "core/FileUtils.h"
#include "core/LanguageModules.h"
#include "core/ListaCStringRefSalvati.h"
#include "core/ListaContCampo.h"
#include "core/Utf8.h"
#include "document/DocumentSaver.h"
#include "document/FileKinds.h"
#include "document/NewFileDescriptor.h"
#include "document/OrvAction.h"
#include "document/OrvCartella.h"
#include "document/ProgramFolderLookup.h"
#include "document/PromptService.h"
#include "document/StartPageHooks.h"
#include "platform/MonotonicClock.h"

#include <algorithm>

namespace {

// Not owned; set by SetDocumentList and cleared by the destructor of the list it points at.
DocumentList* installedList = nullptr;

// The text is taken by value, so the caller's string keeps its case.
CStringW Upper(CStringW text) {
    text.MakeUpper();
    return text;
}

void RefreshStartPage() {
    if (const DocumentList* list = GetDocumentList())
        if (StartPageHooks* page = list->GetStartPage()) page->FillRecentFilesBox();
}

} // namespace

// settings may be null; Settings() then uses the program-wide ones.
DocumentList::DocumentList(ProgramSettings* settings) : settings_(settings) {}

// Closes every document without asking, then withdraws itself from the list slot and, when it is
// the installed host, from the host slot, so neither keeps its address.
DocumentList::~DocumentList() {
    CloseAllWithoutQuestion();
    if (installedList == this) installedList = nullptr;
    if (&GetDocumentHost() == this) SetDocumentHost(nullptr);
}

// Every read and change of settings in this class goes through here.
ProgramSettings& DocumentList::Settings() {
    return settings_ ? *settings_ : CurrentProgramSettings();
}

// Finding and walking

OrvCartella* DocumentList::FindByPath(const CStringW& path, bool allowPartial) const {
    // First an exact match on the canonical path. Only with allowPartial does a case-insensitive
    // substring search over named documents follow, returning the newest match.
    const CStringW canonical = DocumentSaver::CanonicalPath(path);
    if (canonical.HasText()) {
        for (const auto& document : documents_)
            if (document->GetFileName() == canonical) return document.get();
    }
    if (!allowPartial || !path.HasText()) return nullptr;
    const CStringW part = Upper(path);
    for (const auto& document : documents_)
        if (document->GetFileName().HasText() && Upper(document->GetFileName()).Contains(part))
            return document.get();
    return nullptr;
}

OrvCartella* DocumentList::GetDocumentAt(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    // documents_ holds the newest first, so indexes count from the back: with three documents,
    // index 0 is documents_[2], the oldest.
    return documents_[documents_.size() - 1 - size_t(index)].get();
}

bool DocumentList::ContainsUnit(const OrvDataUnit* unit) const {
    return std::any_of(documents_.begin(), documents_.end(),
                       [&](const auto& document) { return document->HoldsUnit(unit); });
}

bool DocumentList::Contains(const OrvCartella* document) const {
    return document && std::any_of(documents_.begin(), documents_.end(),
                                   [&](const auto& held) { return held.get() == document; });
}

bool DocumentList::AnyModified() const {
    return std::any_of(documents_.begin(), documents_.end(),
                       [](const auto& document) { return document->IsModified(); });
}

void DocumentList::RefreshAllDocuments() {
    for (const auto& document : documents_)
        document->RefreshAllUnits();
}

void DocumentList::BroadcastToAllDocuments(int a, int b, int c) {
    for (const auto& document : documents_)
        document->BroadcastToUnits(a, b, c);
}

OrvCartella* DocumentList::AddDocument(std::unique_ptr<OrvCartella> document) {
    if (!document) return nullptr;
    // Put at the front, so it becomes the newest; the pointer returned stays valid because only
    // the unique_ptr moves with the vector.
    documents_.insert(documents_.begin(), std::move(document));
    return documents_.front().get();
}

// Creating

std::unique_ptr<OrvCartella> DocumentList::CreateDocument(const NewFileDescriptor& descriptor) {
    auto document = std::make_unique<OrvCartella>(descriptor);
    // Without logic for the descriptor's kind, the half-made document is dropped and the user is
    // told.
    std::unique_ptr<OrvAction> logic = CreateFileKindLogic(document.get(), descriptor);
    if (!logic) {
        document.reset();
        if (MsgMgr* messages = GetMsgMgr()) messages->Report(kCannotOpenKindText);
        return nullptr;
    }
    document->SetAction(std::move(logic));
    return document;
}

OrvCartella* DocumentList::NewDocument(const NewFileDescriptor& descriptorIn, bool askSettings) {
    NewFileDescriptor descriptor = descriptorIn;
    if (askSettings) {
        // The dialog may not change the kind: only the settings are taken from it.
        const FileTypeTriple type = descriptor.fileType;
        // A cancelled dialog returns null before anything is made.
        if (!GetPromptService().EditNewFileSettings(descriptor)) return nullptr;
        // The settings chosen become the program defaults and are read back into the descriptor.
        descriptor.StoreInto(Settings());
        descriptor.TakeDefaultsFrom(Settings());
        descriptor.fileType = type;
    }
    std::unique_ptr<OrvCartella> document = CreateDocument(descriptor);
    if (!document) return nullptr;
    // A document whose logic could not make its tables is of no use.
    if (!document->SetupNewDocument()) return nullptr;
    // The changes made by the setup do not count as modifications.
    document->SetModified(false);
    return AddDocument(std::move(document));
}

OrvCartella* DocumentList::NewFileInteractive() {
    ListaContCampo templates;
    // The templates come from the program's examples folder.
    LoadTemplateLists(templates, GetExamplesFolder());
    PromptService::NewFileChoice choice;
    if (!GetPromptService().ChooseNewFile(templates, choice)) return nullptr;
    NewFileDescriptor descriptor(choice.type.GetGroup(), choice.type.GetKind(), choice.type.GetVariant());
    descriptor.TakeDefaultsFrom(Settings());
    OrvCartella* document = nullptr;
    CStringW file = choice.file;
    file.TrimChar(u' ');
    // A chosen file (trimmed of spaces) is opened as a template; otherwise a blank document of the
    // chosen kind is made after the settings dialog.
    if (file.HasText()) {
        CStringW full;
        GetFullPath(full, file);
        bool wasOpen = false;
        const CStringW noPassword;
        document = OpenDocumentSimple(full, &noPassword, wasOpen, false);
    } else {
        if (!GetPromptService().EditNewFileSettings(descriptor)) return nullptr;
        descriptor.StoreInto(Settings());
        // The kind is set after the settings are stored, so the dialog cannot change it.
        descriptor.fileType = choice.type;
        // The settings dialog was already shown here, so it is not asked again.
        document = NewDocument(descriptor, false);
        if (!document)
            if (MsgMgr* messages = GetMsgMgr()) messages->Report(kNoNewFileText);
    }
    if (!document) return nullptr;
    // The properties dialog follows on both roads, template or blank.
    if (OrvAction* logic = document->GetAction()) logic->ShowPropertiesDialog(nullptr);
    // A template becomes an unnamed new file: its own file is let go.
    DocumentSaver::ReleaseLock(*document);
    document->ResetAsNewFile();
    document->UpdateAfterChange();
    return document;
}

int DocumentList::TakeNewFileNumber() {
    // Counts up by one with each call; the count belongs to this list.
    return ++newFileCounter_;
}

// Closing

std::unique_ptr<OrvCartella> DocumentList::TakeOut(OrvCartella* document) {
    // Null when the document is not held; otherwise the caller owns what is taken out.
    auto it = std::find_if(documents_.begin(), documents_.end(),
                           [&](const auto& held) { return held.get() == document; });
    if (it == documents_.end()) return nullptr;
    std::unique_ptr<OrvCartella> taken = std::move(*it);
    documents_.erase(it);
    return taken;
}

void DocumentList::Destroy(std::unique_ptr<OrvCartella> document) {
    if (!document) return;
    // Any deferred close waiting on it is dropped, so no record keeps its address once it is
    // freed.
    std::erase_if(deferredCloses_,
                  [&](const DeferredClose& waiting) { return waiting.document == document.get(); });
    // The automatic copy is deleted and the saver forgets the document before the object is freed.
    DocumentSaver::DeleteAutomaticCopy(*document);
    DocumentSaver::ForgetDocument(*document);
    document.reset();
}

bool DocumentList::CloseDocument(OrvCartella* document) {
    return Close(document, true);
}

bool DocumentList::Close(OrvCartella* document, bool addToRecent) {
    if (!Contains(document)) return false;
    // While a command runs, the close is recorded and reported as done; the document leaves the
    // list later, in FinishDeferredClose.
    if (document->IsCommandRunning()) {
        Defer({document, addToRecent, false});
        return true;
    }
    std::unique_ptr<OrvCartella> taken = TakeOut(document);
    if (!taken) return false;
    // AddRecentFile ignores an empty path, so only named documents enter the recent list.
    if (addToRecent) AddRecentFile(0, taken->GetFileName());
    Destroy(std::move(taken));
    // Once the document is gone, its messages are removed and the string pool trimmed.
    if (MsgMgr* messages = GetMsgMgr()) messages->RemoveMessagesOfClosedDocuments();
    TrimStringPool();
    return true;
}

bool DocumentList::CloseAfterQuestion(OrvCartella* document) {
    if (!Contains(document)) return false;
    if (document->IsCommandRunning()) {
        // Saving now would store what the running command has half done.
        Defer({document, true, true});
        // False: the document is still open and the save question is still to come.
        return false;
    }
    // Closes only when QuerySaveChanges returns true.
    return DocumentSaver::QuerySaveChanges(*document) && Close(document, true);
}

void DocumentList::Defer(const DeferredClose& close) {
    for (DeferredClose& waiting : deferredCloses_) {
        if (waiting.document != close.document) continue;
        // A close without question (the command language, a program that
        // opened the file) wins over one that would still ask.
        waiting.askFirst = waiting.askFirst && close.askFirst;
        // The path goes to the recent list when any of the merged requests asked for it.
        waiting.addToRecent = waiting.addToRecent || close.addToRecent;
        return;
    }
    deferredCloses_.push_back(close);
}

bool DocumentList::IsCloseDeferred(const OrvCartella* document) const {
    return std::any_of(deferredCloses_.begin(), deferredCloses_.end(),
                       [&](const DeferredClose& waiting) { return waiting.document == document; });
}

// Runs when a command's scope ends; the record is removed before acting, so a close that defers
// again adds a new record.
void DocumentList::FinishDeferredClose(OrvCartella* document) {
    const auto it = std::find_if(deferredCloses_.begin(), deferredCloses_.end(),
                                 [&](const DeferredClose& waiting) { return waiting.document == document; });
    if (it == deferredCloses_.end()) return;
    const DeferredClose close = *it;
    deferredCloses_.erase(it);
    // When the document has left the list or a command still runs, the method returns here with
    // the record already removed.
    if (!Contains(document) || document->IsCommandRunning()) return;
    if (close.askFirst)
        CloseAfterQuestion(document);
    else
        Close(document, close.addToRecent);
}

// A document that was open before the caller opened it stays open; true then.
bool DocumentList::CloseUnlessWasOpen(OrvCartella* document, bool wasOpen) {
    return wasOpen || CloseDocument(document);
}

bool DocumentList::CloseUnlessWasOpenEx(OrvCartella* document, bool wasOpen, bool addToRecent) {
    return wasOpen || Close(document, addToRecent);
}

bool DocumentList::QueryCloseAll() {
    // A save may not change the list, but a copy of the pointers keeps the walk safe.
    std::vector<OrvCartella*> newestFirst;
    for (const auto& document : documents_)
        newestFirst.push_back(document.get());
    // Nothing closes while a command still works on a document.
    for (OrvCartella* document : newestFirst)
        if (document->IsCommandRunning()) return false;
    // Contains is checked again because a save could change the list.
    for (OrvCartella* document : newestFirst)
        if (Contains(document) && !DocumentSaver::QuerySaveChanges(*document)) return false;
    return true;
}

bool DocumentList::CloseAll() {
    if (!QueryCloseAll()) return false;
    ReleasePendingClipboardData();
    while (!documents_.empty()) {
        // Taken from the front, newest first; each goes to the recent list and is destroyed.
        std::unique_ptr<OrvCartella> document = std::move(documents_.front());
        documents_.erase(documents_.begin());
        AddRecentFile(0, document->GetFileName());
        Destroy(std::move(document));
    }
    TrimStringPool();
    return true;
}

// Like CloseAll without the save questions or the clipboard release; the destructor uses it.
void DocumentList::CloseAllWithoutQuestion() {
    while (!documents_.empty()) {
        std::unique_ptr<OrvCartella> document = std::move(documents_.front());
        documents_.erase(documents_.begin());
        AddRecentFile(0, document->GetFileName());
        Destroy(std::move(document));
    }
    TrimStringPool();
}

namespace {

DocumentList::KeptChanges KeepChanges(OrvCartella& document) {
    DocumentList::KeptChanges kept;
    // An unnamed document is named by its window title.
    kept.document = document.GetFileName().HasText() ? document.GetFileName() : document.GetWindowTitle();
    kept.copy = DocumentSaver::KeepAutomaticCopy(document);
    return kept;
}

} // namespace

std::vector<DocumentList::KeptChanges> DocumentList::CloseAllKeepingAutomaticCopies() {
    std::vector<KeptChanges> kept;
    while (!documents_.empty()) {
        std::unique_ptr<OrvCartella> document = std::move(documents_.front());
        documents_.erase(documents_.begin());
        // Only modified documents report a kept copy; every named one still goes to the recent
        // list.
        if (document->IsModified()) kept.push_back(KeepChanges(*document));
        AddRecentFile(0, document->GetFileName());
        // Closing deletes the copy it knows of: this one must stay.
        document->SetAutomaticBackupPath(CStringW());
        Destroy(std::move(document));
    }
    TrimStringPool();
    return kept;
}

std::vector<DocumentList::KeptChanges> DocumentList::KeepAutomaticCopiesOfAll() {
    std::vector<KeptChanges> kept;
    // The documents stay open; only their copy paths are cleared, so a later close leaves the
    // copies on disk.
    for (const auto& document : documents_) {
        if (document->IsModified()) kept.push_back(KeepChanges(*document));
        AddRecentFile(0, document->GetFileName());
        // The copy outlives the document, as after a crash.
        document->SetAutomaticBackupPath(CStringW());
    }
    return kept;
}

void DocumentList::SaveAll() {
    ReleasePendingClipboardData();
    std::vector<OrvCartella*> all;
    for (const auto& document : documents_)
        all.push_back(document.get());
    // Contains is checked again because a save could change the list; unmodified documents are
    // skipped.
    for (OrvCartella* document : all)
        if (Contains(document) && document->IsModified()) DocumentSaver::CmdSave(*document);
}

// Automatic backup copies

void DocumentList::MakeAutomaticCopies() {
    // The flag stops a call made while copies are being made from starting a second round.
    if (automaticCopiesRunning_ || IsApplicationBusy()) return;
    const ProgramSettings& settings = Settings();
    if (!settings.SaveAutomatically) return;
    automaticCopiesRunning_ = true;
    // Minutes of the monotonic clock, the same unit as the documents' change and copy minutes.
    const int64_t now = MonotonicMilliseconds() / 60000;
    // A setting of 0 or less uses the default interval.
    const int64_t interval = settings.SaveInterval > 0 ? settings.SaveInterval : kDefaultSaveInterval;
    std::vector<OrvCartella*> newestFirst;
    for (const auto& document : documents_)
        newestFirst.push_back(document.get());
    for (OrvCartella* document : newestFirst) {
        if (!Contains(document) || !document->IsModified()) continue;
        // Counted from the first change no copy holds, so that changes without
        // pause do not put the copy off; after a try that failed, from the try.
        const std::optional<int64_t> firstChange = document->GetFirstUncopiedChangeMinute();
        // E.g. first uncopied change at minute 10, last copy at 14, interval 5: a copy is due from
        // minute 19.
        if (firstChange && std::max(*firstChange, document->GetLastAutomaticCopyMinute()) + interval <= now)
            DocumentSaver::MakeAutomaticCopy(*document);
    }
    automaticCopiesRunning_ = false;
}

// Program options

void DocumentList::ProgramOptions() {
    // A copy is edited; the settings change only when the dialog returns true.
    ProgramSettings working = Settings();
    if (GetPromptService().EditProgramOptions(working)) ApplySettings(working);
}

void DocumentList::ApplySettings(const ProgramSettings& newSettings) {
    // The old values are copied before Assign, so the comparisons below see them.
    const ProgramSettings previous = Settings();
    Settings().Assign(newSettings);
    if (LanguageModules* modules = GetLanguageModules()) {
        const int before = modules->GetCurrentLanguage();
        // Texts are refreshed only when the language really changed.
        if (modules->SetCurrentLanguage(newSettings.LangIDProgram) != before) RefreshForLanguage();
    }
    ClearFontCache();
    // The undo maximum of each document changes only when the setting changed.
    if (newSettings.MaxUndo != previous.MaxUndo)
        for (const auto& document : documents_)
            document->GetUndoHistory().SetMaximum(newSettings.MaxUndo);
    if (newSettings.FontName != previous.FontName || newSettings.Zoom != previous.Zoom) RefreshAllDocuments();
    if (newSettings.SaveAutomatically != previous.SaveAutomatically)
        for (const auto& document : documents_)
            document->MarkAutomaticCopyTime();
    if (newSettings.LinesInfoWin != previous.LinesInfoWin) LayOutInfoPane();
}

// Reactions of the layers above

bool DocumentList::IsApplicationBusy() const {
    // Always false here, so it never holds back MakeAutomaticCopies.
    return false;
}

void DocumentList::ReleasePendingClipboardData() {
    ::ReleasePendingClipboardData();
}

void DocumentList::RefreshForLanguage() {
    if (startPage_) startPage_->RefreshTexts();
}

void DocumentList::ClearFontCache() {}

void DocumentList::LayOutInfoPane() {}

// The examples folder is looked up anew on each call.
CStringW DocumentList::GetExamplesFolder() const {
    return LookUpProgramFolder(kProgramFolderKindExamples);
}

// The program-wide list and the recent-file lists

DocumentList* GetDocumentList() {
    // Null until a list is installed.
    return installedList;
}

DocumentList* SetDocumentList(DocumentList* list) {
    DocumentList* previous = installedList;
    installedList = list;
    return previous;
}

void AddRecentFile(int list, const CStringW& path) {
    // Empty paths are ignored; each change refreshes the installed list's start page, when there
    // is one.
    if (!path.HasText()) return;
    CurrentProgramSettings().AddRecentEntry(list, path);
    RefreshStartPage();
}

void RemoveRecentFile(int list, const CStringW& path) {
    CurrentProgramSettings().RemoveRecentEntry(list, path);
    RefreshStartPage();
}

// Only reads the settings; the start page is not refreshed.
CStringW GetRecentFile(int list, int index) {
    return CurrentProgramSettings().GetRecentEntry(list, index);
}
