#pragma once
// The questions the open and save roads ask the user: the file password, the
// newer-program question, "replace with new version", "save changes", the
// file choices of Open and Save as, the new-file choice and the two settings
// dialogs. Callers never open a dialog themselves; they ask here.
//
// While the message manager is silent (command-language runs, a run without
// windows) nobody can answer, so nothing is asked and every question gets its
// refusing answer: No, Cancel, no file, no password. The callers turn that
// into a failure (a file password that was not given refuses the file).
//
// This class is the headless service used by tests and by the program until
// its dialogs exist: each question is recorded and answered from a script of
// answers given beforehand; a question without a scripted answer is refused.
// The window layer installs a subclass whose Do* operations show dialogs.

#include "core/CStringW.h"
#include "document/FileTypeTriple.h"

#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class ListaContCampo;
class NewFileDescriptor;
class ProgramSettings;
class RiassuntoIva_Parametri;

class PromptService {
public:
    // Answers of the message-box questions.
    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;
    static constexpr int kYes = 6;
    static constexpr int kNo = 7;

    enum class Kind {
        kYesNo,
        kYesNoCancel,
        kPassword,
        kFile,
        kNewFile,
        kNewFileSettings,
        kProgramOptions,
        kMessageWarning,
        kVatReportOptions
    };
    // The message warning's answer for its "Don't warn" choice.
    static constexpr int kDontWarn = 10;

    // A file dialog: Open (save false) or Save as.
    struct FileChoice {
        bool save = false;
        CStringW title;
        // Without dot.
        CStringW defaultExtension;
        // "description|pattern|...|".
        CStringW filter;
        // The dialog starts on this file, else in this folder.
        CStringW initialFile;
        CStringW initialFolder;
        bool askBeforeOverwrite = false;
    };

    // The new-file dialog's choice: a kind, and a template or example file
    // (empty: a blank file of the kind).
    struct NewFileChoice {
        FileTypeTriple type;
        CStringW file;
    };

    // One question as it was asked.
    struct Question {
        Kind kind;
        // The message text, the password box's first text, or the file dialog's title.
        CStringW text;
        // The caption, the password box's second text, or the dialog's start file or folder.
        CStringW detail;
        int helpTopic = 0;
    };

    PromptService() = default;
    PromptService(const PromptService&) = delete;
    PromptService& operator=(const PromptService&) = delete;
    virtual ~PromptService();

    // False while the message manager is silent (or there is none).
    static bool CanAsk();

    // kYes or kNo.
    int AskYesNo(const CStringW& text, const CStringW& caption);
    // kYes, kNo or kCancel.
    int AskYesNoCancel(const CStringW& text, const CStringW& caption);
    // The password box; false on Cancel.
    bool AskPassword(const CStringW& firstText, const CStringW& secondText, int helpTopic, CStringW& typed);
    // False on Cancel; path is the chosen file.
    bool ChooseFile(const FileChoice& request, CStringW& path);
    // The new-file dialog over the kinds and the templates found; false on Cancel.
    bool ChooseNewFile(const ListaContCampo& templates, NewFileChoice& choice);
    // The settings of a new file, edited on the descriptor; false on Cancel.
    bool EditNewFileSettings(NewFileDescriptor& descriptor);
    // The program options, edited on a working copy; false on Cancel.
    bool EditProgramOptions(ProgramSettings& settings);
    // The message manager's warning for a new message (line: the message's
    // line, its subject on a line of its own): kOk, kDontWarn or kCancel.
    // beepOn in: the "acoustic signal" box's start; out: its state.
    int ShowMessageWarning(const CStringW& line, int helpTopic, bool& beepOn);
    // The VAT/Sales tax report's sheet (period and options pages) on a working
    // copy; sortColumns: the sort combo's entries (ListTableColumns of
    // Transactions). On OK the copy's start page is the page left current.
    bool EditVatReportOptions(RiassuntoIva_Parametri& options, const ListaContCampo& sortColumns);

    // The script of the headless service, answered in order per kind of
    // question.
    void ScriptAnswer(int answer) { answers_.push_back(answer); }
    void ScriptPassword(const CStringW& typed) { passwords_.push_back(typed); }
    void ScriptPasswordCancel() { passwords_.push_back(std::nullopt); }
    void ScriptFile(const CStringW& path) { files_.push_back(path); }
    void ScriptFileCancel() { files_.push_back(std::nullopt); }
    void ScriptNewFile(const NewFileChoice& choice) { newFiles_.push_back(choice); }
    // Called for each settings dialog; without one the dialog is cancelled.
    void ScriptNewFileSettings(std::function<bool(NewFileDescriptor&)> edit) {
        editNewFile_ = std::move(edit);
    }
    void ScriptProgramOptions(std::function<bool(ProgramSettings&)> edit) { editOptions_ = std::move(edit); }
    // The next message warning answers `answer` and leaves the signal box at beepAfter.
    void ScriptWarning(int answer, bool beepAfter) { warnings_.push_back({answer, beepAfter}); }
    // Called for each VAT report sheet; without one the sheet is cancelled.
    void ScriptVatReportOptions(std::function<bool(RiassuntoIva_Parametri&)> edit) {
        editVatReport_ = std::move(edit);
    }

    // Every question asked (not those refused while silent), oldest first.
    const std::vector<Question>& Asked() const { return asked_; }
    int CountAsked(Kind kind) const;
    void ClearAsked() { asked_.clear(); }

protected:
    // Only called when someone can answer.
    virtual int DoAskYesNo(const CStringW& text, const CStringW& caption, bool withCancel);
    virtual bool DoAskPassword(const CStringW& firstText, const CStringW& secondText, int helpTopic,
                               CStringW& typed);
    virtual bool DoChooseFile(const FileChoice& request, CStringW& path);
    virtual bool DoChooseNewFile(const ListaContCampo& templates, NewFileChoice& choice);
    virtual bool DoEditNewFileSettings(NewFileDescriptor& descriptor);
    virtual bool DoEditProgramOptions(ProgramSettings& settings);
    virtual int DoShowMessageWarning(const CStringW& line, int helpTopic, bool& beepOn);
    virtual bool DoEditVatReportOptions(RiassuntoIva_Parametri& options, const ListaContCampo& sortColumns);

private:
    void Record(Kind kind, const CStringW& text, const CStringW& detail, int helpTopic = 0);

    std::vector<Question> asked_;
    std::deque<int> answers_;
    std::deque<std::optional<CStringW>> passwords_;
    std::deque<std::optional<CStringW>> files_;
    std::deque<NewFileChoice> newFiles_;
    std::deque<std::pair<int, bool>> warnings_;
    std::function<bool(NewFileDescriptor&)> editNewFile_;
    std::function<bool(ProgramSettings&)> editOptions_;
    std::function<bool(RiassuntoIva_Parametri&)> editVatReport_;
};

// The installed service, or a headless one with no script.
PromptService& GetPromptService();
// Installs a service (not owned; null restores the default); returns the
// previous one (null when none was installed).
PromptService* SetPromptService(PromptService* service);
