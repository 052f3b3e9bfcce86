#pragma once
// The program-wide list of open documents, newest first, owning them. It is
// the only place where documents are created, opened, found and closed: the
// file menu, the command language, the start page and the accounting engine
// all come here. It keeps the recent-file lists in step with the open
// documents, runs the automatic backup copies on the client's timer and
// applies the program options.
//
// Documents are found by their canonical path (links and "." / ".." resolved,
// compared exactly: file names on this system are case-sensitive); the
// command language may also name a document by a part of its path.
//
// The list is the documents' host for what they ask of it (a new document, a
// new-file number, the program settings). The application derives from it to
// add the rest of the host (windows, dialogs) and the reactions that belong to
// the layers above (a change of language, the font cache, the info pane, the
// busy state, the pending clipboard copy); the defaults of those do nothing.

#include "core/CStringW.h"
#include "document/DocumentHost.h"

#include <memory>
#include <vector>

class NewFileDescriptor;
class OrvCartella;
class OrvDataUnit;
class ProgramSettings;
class TipoFileKovrel;
class StartPageHooks;

class DocumentList : public DocumentHost {
public:
    // Texts.
    static constexpr int kCannotOpenKindText = 3057;
    static constexpr int kNoNewFileText = 3058;
    static constexpr int kFileNotFoundText = 3059;
    static constexpr int kInvalidFormatText = 3060;
    // "Not a file but a folder".
    static constexpr int kFolderText = 3299;
    // "File not available": a file we may not read.
    static constexpr int kUnreadableText = 3058;
    static constexpr int kInvalidPasswordText = 3064;
    static constexpr int kTooManyAttemptsText = 3065;
    static constexpr int kReadOnlyText = 3070;
    static constexpr int kEnterPasswordText = 3110;
    static constexpr int kUpdateProgramQuestion = 3120;
    static constexpr int kProgramTitleText = 3201;
    static constexpr int kFileFilterText = 3421;
    // Help topic of the password box.
    static constexpr int kPasswordHelpTopic = 2212;
    // Tries of the password box.
    static constexpr int kPasswordAttempts = 4;
    // Minutes between automatic copies when the setting is not positive.
    static constexpr int kDefaultSaveInterval = 10;

    // settings: the program's settings (not owned); null uses the documents'
    // defaults (CurrentProgramSettings without this host).
    explicit DocumentList(ProgramSettings* settings = nullptr);
    // Closes every document without asking.
    ~DocumentList() override;

    // Finding and walking.
    // The document whose canonical path equals that of path; with
    // allowPartial and none equal, the first whose path, upper-cased,
    // contains path as given, upper-cased.
    OrvCartella* FindByPath(const CStringW& path, bool allowPartial) const;
    // Index 0 is the oldest document; null past the end.
    OrvCartella* GetDocumentAt(int index) const;
    int GetCount() const { return int(documents_.size()); }
    bool ContainsUnit(const OrvDataUnit* unit) const;
    bool Contains(const OrvCartella* document) const;
    bool AnyModified() const;
    void RefreshAllDocuments();
    void BroadcastToAllDocuments(int a, int b, int c);
    // Adds at the front; the list owns it. Null for null.
    OrvCartella* AddDocument(std::unique_ptr<OrvCartella> document);

    // Creating.
    // The document of the descriptor's kind with its logic; null, with 3057,
    // when the kind has no logic. Not added to the list.
    static std::unique_ptr<OrvCartella> CreateDocument(const NewFileDescriptor& descriptor);
    // With askSettings the new-file settings first (Cancel: null; OK: they
    // become the program's defaults). Then made, set up, not modified, added.
    OrvCartella* NewDocument(const NewFileDescriptor& descriptor, bool askSettings) override;
    // Command "New...": a kind or a template chosen, the document made or the
    // template opened, then shown as an unnamed new file.
    OrvCartella* NewFileInteractive();
    int TakeNewFileNumber() override;

    // Opening.
    // A file read into a document past its header, as every reader of a
    // document file must read it: a document of the header's kind, its whole
    // record tree, and a conversion's own document in place of the one it was
    // given. headerRead false: the file has no header of this format (the
    // caller may try a version-2 file), nothing else was read.
    struct FileReading {
        std::unique_ptr<OrvCartella> document;
        bool headerRead = false;
        // 0 when read; else kCannotOpenKindText, kInvalidFormatText or kInvalidPasswordText.
        int failure = 0;
        // The conversion asked for the password while reading.
        bool passwordChecked = false;
    };
    static FileReading ReadDocumentFile(TipoFileKovrel& file, const ProgramSettings& settings,
                                        bool checkPassword, const CStringW* password);
    // See the open road in DocumentListOpen.cpp. password may be null (none given).
    OrvCartella* OpenDocument(const CStringW& path, const CStringW* password, bool& wasOpen,
                              bool warnReadOnly, bool showMessages, bool updateRecentList,
                              bool checkPassword);
    OrvCartella* OpenDocumentSimple(const CStringW& path, const CStringW* password, bool& wasOpen,
                                    bool warnReadOnly);
    // Command "Open...": the file choice in LastDirectory, then OpenDocumentSimple.
    OrvCartella* OpenFileInteractive(bool& wasOpen, bool warnReadOnly, const CStringW& title);
    // As OpenFileInteractive, starting on the proposed name when there is one.
    OrvCartella* OpenFileInteractiveWithName(const CStringW& proposedName, bool& wasOpen, bool warnReadOnly,
                                             const CStringW& title);
    // The file password: given matches (or neither has one) -> true; a wrong
    // given text -> 3064; none given while nobody can be asked -> 3064; else
    // the password box, up to four tries (3064 after each wrong one but the
    // last; 3065 after the fourth or on Cancel).
    static bool CheckPassword(OrvCartella& document, const CStringW& given);
    bool IsOpeningInProgress() const { return openingInProgress_; }
    // Why the last OpenDocument gave no document, as a text id: 3059 nothing at
    // the path, 3299 a folder, 3058 not readable or refused (the kind's logic,
    // the version question), 3060 not a document, 3057 a kind without logic,
    // 3064 the password; 0 after an open that worked.
    int GetLastOpenFailure() const { return lastOpenFailure_; }

    // Closing. A document a command is running on (DocumentCommandScope) is
    // not destroyed under it: its close waits and happens when the last such
    // command ends.
    bool CloseDocument(OrvCartella* document);
    // False when the document is not in the list. With addToRecent its name
    // goes into recent list 0. True also for a close that waits.
    bool Close(OrvCartella* document, bool addToRecent);
    // The user's close: the save question, then the close with the recent
    // list. While a command runs on the document the question waits too and
    // false is answered; Cancel keeps the document open.
    bool CloseAfterQuestion(OrvCartella* document);
    // A waiting close of the document, run once no command holds it.
    void FinishDeferredClose(OrvCartella* document);
    bool IsCloseDeferred(const OrvCartella* document) const;
    bool CloseUnlessWasOpen(OrvCartella* document, bool wasOpen);
    bool CloseUnlessWasOpenEx(OrvCartella* document, bool wasOpen, bool addToRecent);
    // Asks every document, newest first, whether it may close; the first
    // refusal stops. A document a command is running on refuses.
    bool QueryCloseAll();
    // Command "Close all".
    bool CloseAll();
    void CloseAllWithoutQuestion();
    // Where the unsaved changes of a document went when the program ended
    // with nobody to ask: its name (its title when unnamed) and the copy,
    // empty when no copy could be written.
    struct KeptChanges {
        CStringW document;
        CStringW copy;
    };
    // The end asked for by a signal: each modified document leaves its
    // unsaved changes in an automatic copy (DocumentSaver::KeepAutomaticCopy),
    // which stays on disk and in recent list 1; then every document closes
    // without saving or asking. One entry per modified document.
    std::vector<KeptChanges> CloseAllKeepingAutomaticCopies();
    // The same copies and recent-list entries with every document left open,
    // for an end that may touch no window (the display is gone).
    std::vector<KeptChanges> KeepAutomaticCopiesOfAll();
    // Command "Save all".
    void SaveAll();

    // Automatic backup copies (the client's timer, once a minute).
    void MakeAutomaticCopies();
    bool AreAutomaticCopiesRunning() const { return automaticCopiesRunning_; }

    // Program options.
    void ProgramOptions();
    void ApplySettings(const ProgramSettings& newSettings);

    // The start page while it exists (not owned).
    void SetStartPage(StartPageHooks* startPage) { startPage_ = startPage; }
    StartPageHooks* GetStartPage() const { return startPage_; }

    ProgramSettings* GetProgramSettings() override { return settings_; }
    // The program language was switched outside the program options (the
    // command language): windows and menus take the new texts.
    void NotifyLanguageChanged() { RefreshForLanguage(); }

protected:
    // Reactions of the layers above.
    // True while the program was busy within the last four seconds.
    virtual bool IsApplicationBusy() const;
    // Releases the program's copy source (the marker of the last copy).
    virtual void ReleasePendingClipboardData();
    // The program language changed: windows and menus take the new texts.
    virtual void RefreshForLanguage();
    virtual void ClearFontCache();
    // The number of info-pane lines changed: the main frame lays it out again.
    virtual void LayOutInfoPane();
    // The folder of examples and templates offered for new files.
    virtual CStringW GetExamplesFolder() const;

private:
    // Takes the document out of the list; null when it is not there.
    std::unique_ptr<OrvCartella> TakeOut(OrvCartella* document);
    struct DeferredClose;
    // Records a close that waits for the document's commands to end.
    void Defer(const DeferredClose& close);
    // The lock released and the automatic copy deleted; then destroyed.
    void Destroy(std::unique_ptr<OrvCartella> document);
    // The settings this list works with.
    ProgramSettings& Settings();

    struct DeferredClose {
        OrvCartella* document;
        bool addToRecent;
        bool askFirst;
    };

    // Newest first.
    std::vector<std::unique_ptr<OrvCartella>> documents_;
    // Closes asked while a command ran on the document.
    std::vector<DeferredClose> deferredCloses_;
    ProgramSettings* settings_;
    StartPageHooks* startPage_ = nullptr;
    int newFileCounter_ = 0;
    bool openingInProgress_ = false;
    int lastOpenFailure_ = 0;
    bool automaticCopiesRunning_ = false;
};

// The program-wide list (not owned here); null until the program's services exist.
DocumentList* GetDocumentList();
// Makes list the program-wide one; returns the previous one.
DocumentList* SetDocumentList(DocumentList* list);

// Recent-file lists (0 recent files, 1 automatic copies) of the program
// settings; adding and removing also refresh the start page when it exists.
void AddRecentFile(int list, const CStringW& path);
void RemoveRecentFile(int list, const CStringW& path);
CStringW GetRecentFile(int list, int index);
