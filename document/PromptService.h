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
#include "platform/PixelRect.h"

#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class ConvertTo_Parametri;
class ColonnaList;
class DefStrutDatiExport;
class DlgDatiTabExportModel;
class DlgDatiTabImportModel;
class Dlg_EsportaFileModel;
class DlgDefTabStampaModel;
class ColumnRecord;
class ExtractionCondition;
class ListaContCampo;
class ODTabDati;
class StruCampiChiaviSort;
class TipoVisteList;
class ViewPrintSetup;
class NewFileDescriptor;
class OrvCartella;
class ProgramSettings;
class SearchParams;
class RiassuntoIva_Parametri;
class StampaEtichetteSheet;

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
        kDate,
        kText,
        kNumber,
        kList,
        kCellText,
        kPrint,
        kSearch,
        kConfirmReplace,
        kMessageOk,
        kVatReportOptions,
        kExportOptions,
        kSortKeys,
        kExtraction,
        kFieldList,
        kColumnDisplay,
        kViewManager,
        kRowsTextExport,
        kRowsTextImport,
        kAccountingExport,
        kPageSetup,
        kLabelSheet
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

    // The print dialog's fields. zoom: percent, negative = shrink to the
    // page width, 0 = the view's own zoom.
    struct PrintFields {
        int firstPage = 1;
        int lastPage = 30000;
        int copies = 1;
        int firstPageNumber = 1;
        bool selectedRowsOnly = false;
        int zoom = 0;
        bool preview = false;
        // The view's page set-up, run by the dialog's "Page setup..." (none: the button is off).
        std::function<void()> pageSetup;
        // Whether the dialog offers Preview.
        bool previewAvailable = false;
    };

    // The export's option sheet: its title, the document exported, the
    // dialog numbers of its pages in order, and whether the selection-only
    // box is hidden.
    struct ExportSheet {
        CStringW title;
        OrvCartella* document = nullptr;
        std::vector<int> pages;
        bool hideSelection = false;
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
    // languageOnly: only the language is offered (the conversion of old files).
    bool EditNewFileSettings(NewFileDescriptor& descriptor, bool languageOnly = false);
    // The program options, edited on a working copy; false on Cancel.
    bool EditProgramOptions(ProgramSettings& settings);
    // The message manager's warning for a new message (line: the message's
    // line, its subject on a line of its own): kOk, kDontWarn or kCancel.
    // beepOn in: the "acoustic signal" box's start; out: its state.
    int ShowMessageWarning(const CStringW& line, int helpTopic, bool& beepOn);
    // The date box: text is the prompt, caption the title; date in: the proposed date ("yyyymmdd",
    // may be empty), out: the date typed, as "yyyymmdd". False on Cancel or while nobody can answer.
    bool AskDate(const CStringW& text, const CStringW& caption, CStringW& date);
    // The text box: text in: the initial text, out: the text typed. An empty
    // caption keeps the box's own title.
    bool AskText(const CStringW& prompt, const CStringW& caption, int helpTopic, CStringW& text);
    // The bounded number box: a value between minimum and maximum (read as
    // numbers; an empty bound is none), given back as typed.
    bool AskNumber(const CStringW& prompt, const CStringW& caption, const CStringW& minimum,
                   const CStringW& maximum, int helpTopic, CStringW& text);
    // The list box over rows (key 1 the key, key 3 the text shown): key in
    // selects the row with that key (the first row when empty), out is the
    // key chosen (the edit's text when the edit is shown); after Cancel, the
    // key of the row last selected.
    bool ChooseFromList(const CStringW& prompt, const ListaContCampo& rows, int helpTopic, bool editShown,
                        CStringW& key);
    // The cell-text editor: the text and the dialog's screen rectangle (empty:
    // the box's own place), both updated on OK.
    bool EditCellText(CStringW& text, PixelRect& rect);
    // The print dialog: fields in and out; false on Cancel.
    bool EditPrintFields(PrintFields& fields);
    // The search (or, in replace mode, the replace) parameters: 0 cancelled,
    // 1 find, 2 nothing to search, 3 replace all. The parameters change only
    // when the answer is not 0.
    int AskSearchParams(SearchParams& params);
    // One replacement confirmed: 0 stop, 1 skip, 2 replace, 3 replace all.
    // replacement and rect (the box's place, empty: its own) are kept unless
    // the answer is 0.
    int ConfirmReplace(const CStringW& found, CStringW& replacement, PixelRect& rect);
    // A message box with OK only.
    void ShowMessageOk(const CStringW& text, const CStringW& caption);

    // The bound checks of the number box: with numeric set, the leading
    // numbers of the texts are compared; otherwise the texts, case-sensitive.
    static bool IsWithinBounds(const CStringW& value, const CStringW& minimum, const CStringW& maximum,
                               bool numeric);
    // The VAT/Sales tax report's sheet (period and options pages) on a working
    // copy; sortColumns: the sort combo's entries (ListTableColumns of
    // Transactions). On OK the copy's start page is the page left current.
    bool EditVatReportOptions(RiassuntoIva_Parametri& options, const ListaContCampo& sortColumns);
    // The export's option sheet on a working copy; on OK the copy's start
    // page is the page shown last. False on Cancel.
    bool EditExportOptions(const ExportSheet& sheet, ConvertTo_Parametri& options);
    // The table dialogs of the grid, each on a working copy that is given
    // back only on OK. The sort keys over the table's columns.
    bool EditSortRequest(const ColonnaList& columns, StruCampiChiaviSort& request);
    // The extraction condition; language: the editing form of the comparison text.
    bool EditExtraction(const ColonnaList& columns, bool selectionsTable, int language,
                        ExtractionCondition& condition);
    // The fields of a view (index: the line selected first); fixedStructure
    // hides the buttons that change the table's data definition.
    bool EditFieldList(ColonnaList& view, int index, bool fixedStructure);
    // The display attributes of one column.
    bool EditColumnDisplay(ColumnRecord& column);
    // The views of the table.
    bool EditViews(const ODTabDati& table, TipoVisteList& views);
    // The rows-text export (4037) and import (4038) dialogs of a document's
    // table on a working copy of the record, given back only on OK.
    bool EditRowsTextExport(OrvCartella* document, DefStrutDatiExport& options);
    bool EditRowsTextImport(OrvCartella* document, DefStrutDatiExport& options);
    // "Export accounting" (5075) on the caller's dialog model, set up before;
    // true when the dialog was closed with OK (the model then holds the choice).
    bool EditAccountingExport(Dlg_EsportaFileModel& dialog);
    // The page set-up dialog (4046) on a working copy of a view's print
    // setup, titled with the view's name; given back only on OK.
    bool EditPageSetup(ViewPrintSetup& setup, const CStringW& title);
    // The label sheet "Label printing" on its model: true when it closed,
    // the model then holding how (Cancel, Preview or Print).
    bool EditLabelSheet(StampaEtichetteSheet& sheet);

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
    void ScriptDate(const CStringW& date) { dates_.push_back(date); }
    void ScriptDateCancel() { dates_.push_back(std::nullopt); }
    // The text and number boxes share one script.
    void ScriptText(const CStringW& text) { texts_.push_back(text); }
    void ScriptTextCancel() { texts_.push_back(std::nullopt); }
    void ScriptChoice(const CStringW& key) { choices_.push_back(key); }
    void ScriptChoiceCancel() { choices_.push_back(std::nullopt); }
    void ScriptCellText(const CStringW& text) { cellTexts_.push_back(text); }
    void ScriptCellTextCancel() { cellTexts_.push_back(std::nullopt); }
    // Called for each dialog; without one the dialog is cancelled.
    void ScriptPrint(std::function<bool(PrintFields&)> edit) { editPrint_ = std::move(edit); }
    void ScriptSearch(std::function<int(SearchParams&)> edit) { editSearch_ = std::move(edit); }
    // The next confirmation answers `answer` with that replacement.
    void ScriptReplace(int answer, const CStringW& replacement) {
        replaces_.push_back({answer, replacement});
    }
    // Called for each VAT report sheet; without one the sheet is cancelled.
    void ScriptVatReportOptions(std::function<bool(RiassuntoIva_Parametri&)> edit) {
        editVatReport_ = std::move(edit);
    }

    // Called for each export sheet; without one the sheet is cancelled.
    void ScriptExportOptions(std::function<bool(const ExportSheet&, ConvertTo_Parametri&)> edit) {
        editExport_ = std::move(edit);
    }
    // Called for each table dialog; without one the dialog is cancelled.
    void ScriptSortRequest(std::function<bool(StruCampiChiaviSort&)> edit) { editSort_ = std::move(edit); }
    void ScriptExtraction(std::function<bool(ExtractionCondition&)> edit) {
        editExtraction_ = std::move(edit);
    }
    void ScriptFieldList(std::function<bool(ColonnaList&, int)> edit) { editFieldList_ = std::move(edit); }
    void ScriptColumnDisplay(std::function<bool(ColumnRecord&)> edit) { editColumn_ = std::move(edit); }
    void ScriptViews(std::function<bool(TipoVisteList&)> edit) { editViews_ = std::move(edit); }
    // Work the dialog's model as a user works its controls; true is OK, which
    // stores the controls into the record.
    void ScriptRowsTextExport(std::function<bool(DlgDatiTabExportModel&)> edit) {
        editRowsExport_ = std::move(edit);
    }
    void ScriptRowsTextImport(std::function<bool(DlgDatiTabImportModel&)> edit) {
        editRowsImport_ = std::move(edit);
    }
    // Works dialog 5075 and answers whether it ended with OK: the script
    // presses OK itself (the model's CmOk), which may keep the dialog open.
    void ScriptAccountingExport(std::function<bool(Dlg_EsportaFileModel&)> edit) {
        editAccountingExport_ = std::move(edit);
    }
    void ScriptPageSetup(std::function<bool(DlgDefTabStampaModel&)> edit) {
        editPageSetup_ = std::move(edit);
    }
    // Works the label sheet as a user works it, closing it itself
    // (StampaEtichetteSheet::Close); without one the sheet is cancelled.
    void ScriptLabelSheet(std::function<bool(StampaEtichetteSheet&)> edit) { editLabelSheet_ = std::move(edit); }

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
    virtual bool DoEditNewFileSettings(NewFileDescriptor& descriptor, bool languageOnly);
    virtual bool DoEditProgramOptions(ProgramSettings& settings);
    virtual int DoShowMessageWarning(const CStringW& line, int helpTopic, bool& beepOn);
    virtual bool DoAskDate(const CStringW& text, const CStringW& caption, CStringW& date);
    virtual bool DoAskText(const CStringW& prompt, const CStringW& caption, int helpTopic, CStringW& text);
    virtual bool DoAskNumber(const CStringW& prompt, const CStringW& caption, const CStringW& minimum,
                             const CStringW& maximum, int helpTopic, CStringW& text);
    virtual bool DoChooseFromList(const CStringW& prompt, const ListaContCampo& rows, int helpTopic,
                                  bool editShown, CStringW& key);
    virtual bool DoEditCellText(CStringW& text, PixelRect& rect);
    virtual bool DoEditPrintFields(PrintFields& fields);
    virtual int DoAskSearchParams(SearchParams& params);
    virtual int DoConfirmReplace(const CStringW& found, CStringW& replacement, PixelRect& rect);
    virtual void DoShowMessageOk(const CStringW& text, const CStringW& caption);
    virtual bool DoEditVatReportOptions(RiassuntoIva_Parametri& options, const ListaContCampo& sortColumns);
    virtual bool DoEditExportOptions(const ExportSheet& sheet, ConvertTo_Parametri& options);
    virtual bool DoEditSortRequest(const ColonnaList& columns, StruCampiChiaviSort& request);
    virtual bool DoEditExtraction(const ColonnaList& columns, bool selectionsTable, int language,
                                  ExtractionCondition& condition);
    virtual bool DoEditFieldList(ColonnaList& view, int index, bool fixedStructure);
    virtual bool DoEditColumnDisplay(ColumnRecord& column);
    virtual bool DoEditViews(const ODTabDati& table, TipoVisteList& views);
    virtual bool DoEditRowsTextExport(OrvCartella* document, DefStrutDatiExport& options);
    virtual bool DoEditRowsTextImport(OrvCartella* document, DefStrutDatiExport& options);
    virtual bool DoEditAccountingExport(Dlg_EsportaFileModel& dialog);
    virtual bool DoEditPageSetup(ViewPrintSetup& setup, const CStringW& title);
    virtual bool DoEditLabelSheet(StampaEtichetteSheet& sheet);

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
    std::deque<std::optional<CStringW>> dates_;
    std::deque<std::optional<CStringW>> texts_;
    std::deque<std::optional<CStringW>> choices_;
    std::deque<std::optional<CStringW>> cellTexts_;
    std::deque<std::pair<int, CStringW>> replaces_;
    std::function<bool(PrintFields&)> editPrint_;
    std::function<int(SearchParams&)> editSearch_;
    std::function<bool(RiassuntoIva_Parametri&)> editVatReport_;
    std::function<bool(const ExportSheet&, ConvertTo_Parametri&)> editExport_;
    std::function<bool(StruCampiChiaviSort&)> editSort_;
    std::function<bool(ExtractionCondition&)> editExtraction_;
    std::function<bool(ColonnaList&, int)> editFieldList_;
    std::function<bool(ColumnRecord&)> editColumn_;
    std::function<bool(TipoVisteList&)> editViews_;
    std::function<bool(DlgDatiTabExportModel&)> editRowsExport_;
    std::function<bool(DlgDatiTabImportModel&)> editRowsImport_;
    std::function<bool(Dlg_EsportaFileModel&)> editAccountingExport_;
    std::function<bool(DlgDefTabStampaModel&)> editPageSetup_;
    std::function<bool(StampaEtichetteSheet&)> editLabelSheet_;
};

// The installed service, or a headless one with no script.
PromptService& GetPromptService();
// Installs a service (not owned; null restores the default); returns the
// previous one (null when none was installed).
PromptService* SetPromptService(PromptService* service);
