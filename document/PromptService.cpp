/*
 * Every public question follows one order: refuse with its negative answer when CanAsk fails,
 * record the question, call the virtual Do* step, then clamp or check what that step gave back.
 * Most editing questions hand the Do* step a working copy and assign it to the caller's object
 * only when the step accepts, so a cancelled dialog leaves the caller's data untouched. The base
 * Do* steps answer from scripted queues, taken front first, or from scripted callbacks, and an
 * empty queue or a missing callback gives the refusing answer. A file-static pointer chooses
 * between an installed service and a function-local default.
 */
#include "document/PromptService.h"

#include "core/DateUtils.h"
#include "core/ExtractionCondition.h"
#include "core/ListaContCampo.h"
#include "core/StruCampiChiaviSort.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/DefStrutDatiExport.h"
#include "document/DlgDatiTabExportModel.h"
#include "document/DlgDatiTabImportModel.h"
#include "document/DlgDefTabStampaModel.h"
#include "document/TipoVisteList.h"
#include "services/MsgMgr.h"
#include "services/SearchParams.h"

#include <algorithm>

namespace {

// Not owned; while null, GetPromptService falls back to the default instance.
PromptService* installedService = nullptr;

PromptService& DefaultService() {
    static PromptService service;
    return service;
}

// Moves the front element out and pops it; an empty queue gives nullopt, which every caller reads
// as no scripted answer.
template <typename T> std::optional<T> TakeFirst(std::deque<T>& queue) {
    if (queue.empty()) return std::nullopt;
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
}

// The next scripted answer of a queue: false for a scripted Cancel or none.
bool TakeScripted(std::deque<std::optional<CStringW>>& queue, CStringW& out) {
    // The outer optional says whether the queue had an entry, the inner whether that entry is an
    // answer or a scripted Cancel; out is left untouched whenever the result is false.
    const std::optional<std::optional<CStringW>> answer = TakeFirst(queue);
    if (!answer || !*answer) return false;
    out = **answer;
    return true;
}

} // namespace

PromptService::~PromptService() = default;

// Static, so it consults only the message manager and no state of this object; without any manager
// nothing is asked.
bool PromptService::CanAsk() {
    const MsgMgr* messages = GetMsgMgr();
    return messages && !messages->IsSilent();
}

int PromptService::AskYesNo(const CStringW& text, const CStringW& caption) {
    // Refused questions return before Record, so the list of asked questions holds only those that
    // reached a Do* step.
    if (!CanAsk()) return kNo;
    Record(Kind::kYesNo, text, caption);
    // Any code other than kYes, including a kCancel from a subclass, becomes kNo.
    return DoAskYesNo(text, caption, false) == kYes ? kYes : kNo;
}

int PromptService::AskYesNoCancel(const CStringW& text, const CStringW& caption) {
    if (!CanAsk()) return kCancel;
    Record(Kind::kYesNoCancel, text, caption);
    const int answer = DoAskYesNo(text, caption, true);
    // Unknown codes such as kOk fold into kCancel, so callers only ever see the three documented
    // answers.
    return answer == kYes || answer == kNo ? answer : kCancel;
}

bool PromptService::AskPassword(const CStringW& firstText, const CStringW& secondText, int helpTopic,
                                CStringW& typed) {
    // Cleared before the CanAsk check, so a refused or cancelled question never leaves an earlier
    // password in typed.
    typed.Clear();
    if (!CanAsk()) return false;
    Record(Kind::kPassword, firstText, secondText, helpTopic);
    return DoAskPassword(firstText, secondText, helpTopic, typed);
}

bool PromptService::ChooseFile(const FileChoice& request, CStringW& path) {
    // Cleared first for the same reason: a refused or cancelled choice always gives an empty path.
    path.Clear();
    if (!CanAsk()) return false;
    // The detail records the start file when one is given and otherwise the start folder.
    Record(Kind::kFile, request.title,
           request.initialFile.HasText() ? request.initialFile : request.initialFolder);
    return DoChooseFile(request, path);
}

bool PromptService::ChooseNewFile(const ListaContCampo& templates, NewFileChoice& choice) {
    if (!CanAsk()) return false;
    Record(Kind::kNewFile, CStringW(), CStringW());
    // Unlike the editors below, there is no working copy: the Do* step writes into choice itself,
    // and the base does so only when a choice is scripted.
    return DoChooseNewFile(templates, choice);
}

bool PromptService::EditNewFileSettings(NewFileDescriptor& descriptor, bool languageOnly) {
    if (!CanAsk()) return false;
    Record(Kind::kNewFileSettings, CStringW(), CStringW());
    return DoEditNewFileSettings(descriptor, languageOnly);
}

bool PromptService::EditProgramOptions(ProgramSettings& settings) {
    if (!CanAsk()) return false;
    Record(Kind::kProgramOptions, CStringW(), CStringW());
    return DoEditProgramOptions(settings);
}

bool PromptService::EditVatReportOptions(RiassuntoIva_Parametri& options, const ListaContCampo& sortColumns) {
    if (!CanAsk()) return false;
    Record(Kind::kVatReportOptions, CStringW(), CStringW());
    return DoEditVatReportOptions(options, sortColumns);
}

bool PromptService::EditExportOptions(const ExportSheet& sheet, ConvertTo_Parametri& options) {
    if (!CanAsk()) return false;
    Record(Kind::kExportOptions, sheet.title, CStringW());
    return DoEditExportOptions(sheet, options);
}

bool PromptService::EditSortRequest(const ColonnaList& columns, StruCampiChiaviSort& request) {
    if (!CanAsk()) return false;
    Record(Kind::kSortKeys, CStringW(), CStringW());
    // Working copy: request changes only through Assign, and only after the Do* step accepts.
    StruCampiChiaviSort edited(request);
    if (!DoEditSortRequest(columns, edited)) return false;
    request.Assign(edited);
    return true;
}

bool PromptService::EditExtraction(const ColonnaList& columns, bool selectionsTable, int language,
                                   ExtractionCondition& condition) {
    if (!CanAsk()) return false;
    // The comparison text is recorded as it stood before editing.
    Record(Kind::kExtraction, condition.GetComparisonText(), CStringW());
    ExtractionCondition edited(condition);
    if (!DoEditExtraction(columns, selectionsTable, language, edited)) return false;
    condition.Assign(edited);
    return true;
}

bool PromptService::EditFieldList(ColonnaList& view, int index, bool fixedStructure) {
    if (!CanAsk()) return false;
    // The view's name is recorded before editing, so a renamed view is still recorded under its
    // old name.
    Record(Kind::kFieldList, view.GetName(), CStringW());
    ColonnaList edited(view);
    if (!DoEditFieldList(edited, index, fixedStructure)) return false;
    view.Assign(edited);
    return true;
}

bool PromptService::EditColumnDisplay(ColumnRecord& column) {
    if (!CanAsk()) return false;
    Record(Kind::kColumnDisplay, column.Name, CStringW());
    ColumnRecord edited(column);
    if (!DoEditColumnDisplay(edited)) return false;
    column = edited;
    return true;
}

bool PromptService::EditViews(const ODTabDati& table, TipoVisteList& views) {
    if (!CanAsk()) return false;
    Record(Kind::kViewManager, CStringW(), CStringW());
    TipoVisteList edited(views);
    if (!DoEditViews(table, edited)) return false;
    views = edited;
    return true;
}

bool PromptService::EditRowsTextExport(OrvCartella* document, DefStrutDatiExport& options) {
    if (!CanAsk()) return false;
    // The options' file name is the question's text, with the export dialog model's help topic.
    Record(Kind::kRowsTextExport, options.fileName, CStringW(), DlgDatiTabExportModel::kHelpTopic);
    DefStrutDatiExport edited(options);
    if (!DoEditRowsTextExport(document, edited)) return false;
    options = edited;
    return true;
}

bool PromptService::EditRowsTextImport(OrvCartella* document, DefStrutDatiExport& options) {
    if (!CanAsk()) return false;
    Record(Kind::kRowsTextImport, options.fileName, CStringW(), DlgDatiTabImportModel::kHelpTopic);
    DefStrutDatiExport edited(options);
    if (!DoEditRowsTextImport(document, edited)) return false;
    options = edited;
    return true;
}

bool PromptService::EditAccountingExport(Dlg_EsportaFileModel& dialog) {
    if (!CanAsk()) return false;
    // The model lives in the export layer: its help topic is 2304.
    Record(Kind::kAccountingExport, CStringW(), CStringW(), 2304);
    // No working copy here: the script or dialog works the caller's model directly, which then
    // holds whatever was chosen.
    return DoEditAccountingExport(dialog);
}

bool PromptService::EditPageSetup(ViewPrintSetup& setup, const CStringW& title) {
    if (!CanAsk()) return false;
    Record(Kind::kPageSetup, title, CStringW(), DlgDefTabStampaModel::kHelpTopic);
    ViewPrintSetup edited(setup);
    if (!DoEditPageSetup(edited, title)) return false;
    // The edited copy is assigned back only after the Do* step accepts.
    setup.Assign(edited);
    return true;
}

bool PromptService::EditLabelSheet(StampaEtichetteSheet& sheet) {
    if (!CanAsk()) return false;
    Record(Kind::kLabelSheet, CStringW(), CStringW());
    // The sheet is handed over as is, so any change made before closing stays even when the result
    // is false.
    return DoEditLabelSheet(sheet);
}

// A linear count over the whole record; ClearAsked starts it over.
int PromptService::CountAsked(Kind kind) const {
    return int(
        std::count_if(asked_.begin(), asked_.end(), [&](const Question& q) { return q.kind == kind; }));
}

int PromptService::ShowMessageWarning(const CStringW& line, int helpTopic, bool& beepOn) {
    if (!CanAsk()) return kCancel;
    Record(Kind::kMessageWarning, line, CStringW(), helpTopic);
    // The Do* step gets a copy seeded with the caller's value, so when no warning is scripted the
    // base leaves that copy as it was and beepOn comes back unchanged.
    bool beep = beepOn;
    const int answer = DoShowMessageWarning(line, helpTopic, beep);
    // The box's state counts however the dialog was closed.
    beepOn = beep;
    // Any other code becomes kCancel.
    return answer == kOk || answer == kDontWarn ? answer : kCancel;
}

bool PromptService::AskDate(const CStringW& text, const CStringW& caption, CStringW& date) {
    if (!CanAsk()) return false;
    Record(Kind::kDate, text, caption);
    // The proposed date is the starting text, so a Do* step that does not write it keeps the
    // proposal.
    CStringW typed = date;
    // Whatever answers gives a checked date or nothing.
    if (!DoAskDate(text, caption, typed) || !CheckDateText(typed)) return false;
    // Only a date that passed CheckDateText reaches the caller; a rejected one leaves date as
    // proposed.
    date = typed;
    return true;
}

bool PromptService::AskText(const CStringW& prompt, const CStringW& caption, int helpTopic, CStringW& text) {
    if (!CanAsk()) return false;
    Record(Kind::kText, prompt, caption, helpTopic);
    CStringW typed = text;
    if (!DoAskText(prompt, caption, helpTopic, typed)) return false;
    text = typed;
    return true;
}

bool PromptService::AskNumber(const CStringW& prompt, const CStringW& caption, const CStringW& minimum,
                              const CStringW& maximum, int helpTopic, CStringW& text) {
    if (!CanAsk()) return false;
    Record(Kind::kNumber, prompt, caption, helpTopic);
    CStringW typed = text;
    // The typed text is checked numerically against the bounds: with minimum "1", maximum "10" and
    // "12" typed, the question is refused and text stays as it was given.
    if (!DoAskNumber(prompt, caption, minimum, maximum, helpTopic, typed) ||
        !IsWithinBounds(typed, minimum, maximum, true))
        return false;
    text = typed;
    return true;
}

bool PromptService::ChooseFromList(const CStringW& prompt, const ListaContCampo& rows, int helpTopic,
                                   bool editShown, CStringW& key) {
    if (!CanAsk()) return false;
    // The key passed in is recorded as the detail, before the dialog can change it.
    Record(Kind::kList, prompt, key, helpTopic);
    CStringW chosen = key;
    const bool accepted = DoChooseFromList(prompt, rows, helpTopic, editShown, chosen);
    // Copied back even on Cancel, so the caller still learns the key of the row last selected.
    key = chosen;
    return accepted;
}

bool PromptService::EditCellText(CStringW& text, PixelRect& rect) {
    if (!CanAsk()) return false;
    Record(Kind::kCellText, text, CStringW());
    CStringW edited = text;
    PixelRect place = rect;
    // Text and rectangle are copied back together, and only on OK.
    if (!DoEditCellText(edited, place)) return false;
    text = edited;
    rect = place;
    return true;
}

bool PromptService::EditPrintFields(PrintFields& fields) {
    if (!CanAsk()) return false;
    Record(Kind::kPrint, CStringW(), CStringW());
    PrintFields edited = fields;
    if (!DoEditPrintFields(edited)) return false;
    fields = edited;
    return true;
}

int PromptService::AskSearchParams(SearchParams& params) {
    if (!CanAsk()) return 0;
    Record(Kind::kSearch, params.compareText, CStringW());
    SearchParams edited(params);
    const int answer = DoAskSearchParams(edited);
    // Answers outside 1 to 3, including 0, leave params unchanged and come back as 0.
    if (answer < 1 || answer > 3) return 0;
    params.Assign(edited);
    return answer;
}

int PromptService::ConfirmReplace(const CStringW& found, CStringW& replacement, PixelRect& rect) {
    if (!CanAsk()) return 0;
    Record(Kind::kConfirmReplace, found, replacement);
    CStringW edited = replacement;
    PixelRect place = rect;
    const int answer = DoConfirmReplace(found, edited, place);
    // As in AskSearchParams, an out-of-range answer becomes 0 and both replacement and rect keep
    // their values.
    if (answer < 1 || answer > 3) return 0;
    replacement = edited;
    rect = place;
    return answer;
}

void PromptService::ShowMessageOk(const CStringW& text, const CStringW& caption) {
    if (!CanAsk()) return;
    Record(Kind::kMessageOk, text, caption);
    DoShowMessageOk(text, caption);
}

bool PromptService::IsWithinBounds(const CStringW& value, const CStringW& minimum, const CStringW& maximum,
                                   bool numeric) {
    if (numeric) {
        const double number = value.ToDouble();
        if (minimum.HasText() && number < minimum.ToDouble()) return false;
        if (maximum.HasText() && number > maximum.ToDouble()) return false;
        return true;
    }
    const std::u16string_view text = value.Units();
    if (minimum.HasText() && text < minimum.Units()) return false;
    if (maximum.HasText() && text > maximum.Units()) return false;
    return true;
}

int PromptService::DoAskYesNo(const CStringW&, const CStringW&, bool withCancel) {
    const std::optional<int> answer = TakeFirst(answers_);
    // Unscripted: kCancel when Cancel is offered, else kNo. A scripted answer is returned as is
    // and left to the callers to clamp.
    if (!answer) return withCancel ? kCancel : kNo;
    return *answer;
}

bool PromptService::DoAskPassword(const CStringW&, const CStringW&, int, CStringW& typed) {
    const std::optional<std::optional<CStringW>> answer = TakeFirst(passwords_);
    // An empty queue and a scripted Cancel both refuse, and typed keeps the empty text AskPassword
    // set.
    if (!answer || !*answer) return false;
    typed = **answer;
    return true;
}

bool PromptService::DoChooseFile(const FileChoice&, CStringW& path) {
    // The same pattern over the file script.
    const std::optional<std::optional<CStringW>> answer = TakeFirst(files_);
    if (!answer || !*answer) return false;
    path = **answer;
    return true;
}

bool PromptService::DoChooseNewFile(const ListaContCampo&, NewFileChoice& choice) {
    // An empty queue refuses and leaves choice as the caller passed it.
    const std::optional<NewFileChoice> answer = TakeFirst(newFiles_);
    if (!answer) return false;
    choice = *answer;
    return true;
}

bool PromptService::DoEditNewFileSettings(NewFileDescriptor& descriptor, bool) {
    // The languageOnly flag is not passed on to the script callback.
    return editNewFile_ && editNewFile_(descriptor);
}

int PromptService::DoShowMessageWarning(const CStringW&, int, bool& beepOn) {
    // Without a scripted warning the answer is kCancel and beepOn is not written.
    if (warnings_.empty()) return kCancel;
    const std::pair<int, bool> scripted = warnings_.front();
    warnings_.pop_front();
    // The scripted state replaces the box's state whatever answer is scripted.
    beepOn = scripted.second;
    return scripted.first;
}

bool PromptService::DoEditProgramOptions(ProgramSettings& settings) {
    return editOptions_ && editOptions_(settings);
}

bool PromptService::DoAskDate(const CStringW&, const CStringW&, CStringW& date) {
    return TakeScripted(dates_, date);
}

bool PromptService::DoAskText(const CStringW&, const CStringW&, int, CStringW& text) {
    return TakeScripted(texts_, text);
}

bool PromptService::DoAskNumber(const CStringW&, const CStringW&, const CStringW&, const CStringW&, int,
                                CStringW& text) {
    // Shares texts_ with DoAskText, so text and number boxes take their answers in one common
    // order.
    return TakeScripted(texts_, text);
}

bool PromptService::DoChooseFromList(const CStringW&, const ListaContCampo&, int, bool, CStringW& key) {
    return TakeScripted(choices_, key);
}

bool PromptService::DoEditCellText(CStringW& text, PixelRect&) {
    return TakeScripted(cellTexts_, text);
}

bool PromptService::DoEditPrintFields(PrintFields& fields) {
    return editPrint_ && editPrint_(fields);
}

int PromptService::DoAskSearchParams(SearchParams& params) {
    // Without a callback the answer is 0, which AskSearchParams reads as cancelled.
    return editSearch_ ? editSearch_(params) : 0;
}

int PromptService::DoConfirmReplace(const CStringW&, CStringW& replacement, PixelRect&) {
    const std::optional<std::pair<int, CStringW>> answer = TakeFirst(replaces_);
    if (!answer) return 0;
    // The replacement is written even for a scripted 0, but ConfirmReplace then discards it.
    replacement = answer->second;
    return answer->first;
}

// Nothing to answer: the message is only recorded by ShowMessageOk.
void PromptService::DoShowMessageOk(const CStringW&, const CStringW&) {}

bool PromptService::DoEditVatReportOptions(RiassuntoIva_Parametri& options, const ListaContCampo&) {
    return editVatReport_ && editVatReport_(options);
}

bool PromptService::DoEditExportOptions(const ExportSheet& sheet, ConvertTo_Parametri& options) {
    return editExport_ && editExport_(sheet, options);
}

bool PromptService::DoEditSortRequest(const ColonnaList&, StruCampiChiaviSort& request) {
    return editSort_ && editSort_(request);
}

bool PromptService::DoEditExtraction(const ColonnaList&, bool, int, ExtractionCondition& condition) {
    return editExtraction_ && editExtraction_(condition);
}

bool PromptService::DoEditFieldList(ColonnaList& view, int index, bool) {
    return editFieldList_ && editFieldList_(view, index);
}

bool PromptService::DoEditColumnDisplay(ColumnRecord& column) {
    return editColumn_ && editColumn_(column);
}

bool PromptService::DoEditViews(const ODTabDati&, TipoVisteList& views) {
    return editViews_ && editViews_(views);
}

bool PromptService::DoEditRowsTextExport(OrvCartella* document, DefStrutDatiExport& options) {
    if (!editRowsExport_) return false;
    // The script works a dialog model built over the document and the working copy. On OK the
    // model saves its controls into its options, which then replace the working copy; a false
    // script skips SaveToOptions, so nothing is given back.
    DlgDatiTabExportModel model(document, options);
    if (!editRowsExport_(model)) return false;
    model.SaveToOptions();
    options = model.GetOptions();
    return true;
}

bool PromptService::DoEditRowsTextImport(OrvCartella* document, DefStrutDatiExport& options) {
    if (!editRowsImport_) return false;
    // The same steps with the import model.
    DlgDatiTabImportModel model(document, options);
    if (!editRowsImport_(model)) return false;
    model.SaveToOptions();
    options = model.GetOptions();
    return true;
}

bool PromptService::DoEditAccountingExport(Dlg_EsportaFileModel& dialog) {
    return editAccountingExport_ && editAccountingExport_(dialog);
}

bool PromptService::DoEditPageSetup(ViewPrintSetup& setup, const CStringW& title) {
    if (!editPageSetup_) return false;
    // The same pattern on the page set-up model: Store moves its controls into its setup, which is
    // then assigned to the working copy.
    DlgDefTabStampaModel model(setup, title);
    if (!editPageSetup_(model)) return false;
    model.Store();
    setup.Assign(model.GetSetup());
    return true;
}

bool PromptService::DoEditLabelSheet(StampaEtichetteSheet& sheet) {
    // Without a script the sheet counts as not closed.
    return editLabelSheet_ && editLabelSheet_(sheet);
}

void PromptService::Record(Kind kind, const CStringW& text, const CStringW& detail, int helpTopic) {
    // Appends in call order; each question keeps its own copies of the texts.
    asked_.push_back(Question{kind, text, detail, helpTopic});
}

PromptService& GetPromptService() {
    // Falls back to the function-local default whenever nothing is installed.
    return installedService ? *installedService : DefaultService();
}

PromptService* SetPromptService(PromptService* service) {
    // Only swaps the pointer: the caller keeps ownership and has to keep the service alive while
    // it is installed.
    PromptService* previous = installedService;
    installedService = service;
    return previous;
}
