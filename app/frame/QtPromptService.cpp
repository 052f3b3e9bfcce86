/*
 * Carries out each prompt request with a Qt dialog parented to DialogOwner::Get(). Questions and
 * notices use QMessageBox and files use QFileDialog. The other requests build the program's
 * dialogs, seed them from the arguments, run them modally and copy their results back. In-out
 * arguments mostly change only when the dialog ends with OK, and the methods that differ say so.
 * Results come back either as the service's own constants or as the dialog's answer code
 * unchanged.
 */
#include "app/frame/QtPromptService.h"

#include "app/frame/DlgAvvisaMessaggi.h"
#include "app/frame/ExportOptionsSheet.h"
#include "app/frame/DlgColDatiVis.h"
#include "app/frame/DlgDatiTabExport.h"
#include "app/frame/DlgDatiTabImport.h"
#include "app/frame/Dlg_EsportaFile.h"
#include "app/frame/DlgDefTabStampa.h"
#include "app/frame/DlgListaCampi.h"
#include "app/frame/DlgListaViste.h"
#include "app/frame/QtText.h"
#include "app/frame/VatReportSheet.h"
#include "services/MessageRecord.h"
#include "services/MessageWindow.h"
#include "services/MsgMgr.h"

#include "app/frame/DlgFindReplacePrendiDati.h"
#include "app/frame/DlgImpostazioniBase.h"
#include "app/frame/DlgImpostazioniNuova.h"
#include "app/frame/DlgInputBox.h"
#include "app/frame/DlgInputBoxLista.h"
#include "app/frame/DlgInputBoxMinMax.h"
#include "app/frame/DlgInputBoxPassword.h"
#include "app/frame/DlgModificaTestoCella.h"
#include "app/frame/DlgOrvCartellaScegliNuova.h"
#include "app/frame/DlgReplaceSingle.h"
#include "app/frame/DlgScegliCampiPerSort.h"
#include "app/frame/DlgScegliPerEstrazione.h"
#include "app/frame/DlgStampaVai.h"
#include "app/frame/LabelSheetDialog.h"
#include "app/frame/Pr2AppWindow.h"
#include "app/frame/ShBaseFrame.h"
#include "core/ListaContCampo.h"
#include "document/DocumentHost.h"
#include "document/ODTabDati.h"
#include "platform/qt/DialogOwner.h"
#include "platform/qt/TypedFileName.h"
#include "services/ProgramSettings.h"
#include "services/SearchParams.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

// Qt reads the patterns inside the parentheses, and "*.*" would skip files
// without a dot.
QStringList QtPromptService::NameFilters(const CStringW& filter) {
    // The filter alternates descriptions and patterns separated by '|'. For example, "Tables
    // (*.tab)|*.tab;*.txt|All (*.*)|*.*" gives "Tables (*.tab *.txt)" and "All (*)".
    const QStringList parts = QtText::ToQString(filter).split(u'|');
    QStringList filters;
    // Walks the pieces in pairs; an unpaired last piece, such as the empty one after a closing
    // '|', is left out by the i + 1 bound.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // A pair with an empty description is skipped, pattern included.
        if (parts[i].isEmpty()) continue;
        QString pattern = parts[i + 1].trimmed();
        pattern.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        pattern.replace(u';', u' ');
        QString description = parts[i];
        const qsizetype open = description.lastIndexOf(u'(');
        // A pattern list already written in parentheses in the description is cut, so the
        // generated one is not shown twice; a '(' at position 0 keeps the whole text.
        if (open > 0) description = description.left(open).trimmed();
        filters << QStringLiteral("%1 (%2)").arg(description, pattern);
    }
    return filters;
}

int QtPromptService::DoAskYesNo(const CStringW& text, const CStringW& caption, bool withCancel) {
    // The default button is Cancel when it is offered and No otherwise, so Enter never answers
    // Yes.
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel) buttons |= QMessageBox::Cancel;
    const auto answer =
        QMessageBox::question(DialogOwner::Get(), QtText::ToQString(caption), QtText::ToQString(text),
                              buttons, withCancel ? QMessageBox::Cancel : QMessageBox::No);
    if (answer == QMessageBox::Yes) return kYes;
    // With Cancel offered, any answer other than Yes or No counts as Cancel; without it, any such
    // answer counts as No.
    if (answer == QMessageBox::Cancel || (withCancel && answer != QMessageBox::No)) return kCancel;
    return kNo;
}

bool QtPromptService::DoAskPassword(const CStringW& firstText, const CStringW& secondText, int helpTopic,
                                    CStringW& typed) {
    DlgInputBoxPassword box(DialogOwner::Get(), firstText, secondText);
    box.helpTopic = helpTopic;
    // typed is left untouched when the box is cancelled.
    if (box.Run() != OrvDialogWindow::kIdOk) return false;
    typed = box.GetText();
    return true;
}

bool QtPromptService::DoChooseFile(const FileChoice& request, CStringW& path) {
    QFileDialog dialog(DialogOwner::Get(), QtText::ToQString(request.title));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Save mode accepts any name, while open mode accepts only an existing file.
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Qt confirms overwriting in save mode by default; confirmation is turned off only when the
    // request asks for it.
    if (!request.askBeforeOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = NameFilters(request.filter);
    // An empty filter list leaves the dialog's own default filter in place.
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    if (request.defaultExtension.HasText())
        dialog.setDefaultSuffix(QtText::ToQString(request.defaultExtension));
    // A given file takes precedence; the folder is used only when no file is named.
    if (request.initialFile.HasText())
        dialog.selectFile(QtText::ToQString(request.initialFile));
    else if (request.initialFolder.HasText())
        dialog.setDirectory(QtText::ToQString(request.initialFolder));
    if (dialog.exec() != QDialog::Accepted) return false;
    const QStringList chosen = dialog.selectedFiles();
    // An empty selection counts as a cancel, and path keeps its old value.
    if (chosen.isEmpty() || chosen.first().isEmpty()) return false;
    // When saving, the name is taken through TypedFileName::Of with the dialog; when opening, the
    // selected name is used as it is.
    const QString name = request.save ? TypedFileName::Of(dialog, chosen.first()) : chosen.first();
    path = QtText::FromQString(name);
    return true;
}

int QtPromptService::DoShowMessageWarning(const CStringW& line, int helpTopic, bool& beepOn) {
    // The dialog's result is returned unchanged, so the three codes must equal the service's own.
    static_assert(DlgAvvisaMessaggi::kResultOk == kOk && DlgAvvisaMessaggi::kResultDontWarn == kDontWarn &&
                  DlgAvvisaMessaggi::kResultCancel == kCancel);
    // A record whose text is the whole line shows the line as it is.
    const MessageRecord shown(DataUnitRef(), MessageRecord::kRowNone, MessageRecord::kColumnNone, CStringW(),
                              line, helpTopic);
    DlgAvvisaMessaggi dialog(DialogOwner::Get(), shown);
    // Help opens as the message window opens a message's help.
    dialog.SetHelpOpener([](int topic) {
        // Help opens only when both the message manager and its window exist; otherwise the
        // request does nothing.
        const MsgMgr* messages = GetMsgMgr();
        if (messages && messages->GetWindow()) messages->GetWindow()->OpenHelpTopic(topic);
    });
    // beepOn is in-out: the dialog starts from it, and the user's final setting is written back
    // whatever the result.
    dialog.acousticSignal = beepOn;
    const int result = dialog.Run();
    beepOn = dialog.acousticSignal;
    return result;
}

bool QtPromptService::DoAskDate(const CStringW& text, const CStringW& caption, CStringW& date) {
    DlgInputBox box(DialogOwner::Get(), text, CStringW());
    if (caption.HasText()) box.SetWindowCaption(caption);
    // date seeds the box and is replaced by the box's text only on OK.
    box.SetDate(date);
    if (box.Run() != OrvDialogWindow::kIdOk) return false;
    date = box.GetText();
    return true;
}

bool QtPromptService::DoAskText(const CStringW& prompt, const CStringW& caption, int helpTopic,
                                CStringW& text) {
    DlgInputBox box(DialogOwner::Get(), prompt, text);
    if (caption.HasText()) box.SetWindowCaption(caption);
    box.helpTopic = helpTopic;
    if (box.Run() != OrvDialogWindow::kIdOk) return false;
    text = box.GetText();
    return true;
}

bool QtPromptService::DoAskNumber(const CStringW& prompt, const CStringW& caption, const CStringW& minimum,
                                  const CStringW& maximum, int helpTopic, CStringW& text) {
    DlgInputBoxMinMax box(DialogOwner::Get(), prompt, text);
    if (caption.HasText()) box.SetWindowCaption(caption);
    box.SetNumeric(true);
    // The range limits pass to the box as text, after the box has been switched to numeric input.
    box.SetRange(minimum, maximum);
    box.helpTopic = helpTopic;
    if (box.Run() != OrvDialogWindow::kIdOk) return false;
    text = box.GetText();
    return true;
}

bool QtPromptService::DoChooseFromList(const CStringW& prompt, const ListaContCampo& rows, int helpTopic,
                                       bool editShown, CStringW& key) {
    DlgInputBoxLista box(DialogOwner::Get(), prompt);
    box.helpTopic = helpTopic;
    // The rows are copied into the box's choice together with the current key and whether the edit
    // field shows.
    box.Choice().rows.Assign(rows);
    box.Choice().result = key;
    box.Choice().editVisible = editShown;
    const bool accepted = box.Run() == OrvDialogWindow::kIdOk;
    // Unlike the other boxes, key is overwritten with the box's text even on cancel; only the
    // return value tells the outcome.
    key = box.GetText();
    return accepted;
}

bool QtPromptService::DoEditCellText(CStringW& text, PixelRect& rect) {
    DlgModificaTestoCella box(DialogOwner::Get(), text);
    // rect passes in and out with the text, and both are updated only on OK.
    box.rect = rect;
    if (box.Run() != OrvDialogWindow::kIdOk) return false;
    text = box.text;
    rect = box.rect;
    return true;
}

bool QtPromptService::DoEditPrintFields(PrintFields& fields) {
    DlgStampaVai box(DialogOwner::Get());
    // The printer description and printer setup are offered only when an application window
    // exists.
    if (Pr2AppWindow* window = GetAppWindow()) {
        box.SetPrinterDescription([window] { return window->GetPrinterDescription(); });
        box.SetPrinterSetup([window] { window->PrinterSetup(); });
    }
    // The page setup is handed over only when fields has one.
    if (fields.pageSetup) box.SetPageSetup(fields.pageSetup);
    box.previewAvailable = fields.previewAvailable;
    box.zoom = fields.zoom;
    box.copies = fields.copies;
    box.selectedRowsOnly = fields.selectedRowsOnly;
    if (box.Run() != OrvDialogWindow::kIdOk) return false;
    // Only these fields are written back; pageSetup and previewAvailable stay as they were, and
    // firstPage, lastPage, firstPageNumber and preview are never given to the box.
    fields.firstPage = box.firstPage;
    fields.lastPage = box.lastPage;
    fields.copies = box.copies;
    fields.firstPageNumber = box.firstPageNumber;
    fields.selectedRowsOnly = box.selectedRowsOnly;
    fields.zoom = box.zoom;
    fields.preview = box.preview;
    return true;
}

int QtPromptService::DoAskSearchParams(SearchParams& params) {
    DlgFindReplacePrendiDati box(DialogOwner::Get(), params);
    const int answer = box.Run();
    // Any answer other than kResultCancel copies the edited parameters back, and the answer code
    // is returned as it is.
    if (answer != DlgFindReplacePrendiDati::kResultCancel) params.Assign(box.params);
    return answer;
}

int QtPromptService::DoConfirmReplace(const CStringW& found, CStringW& replacement, PixelRect& rect) {
    DlgReplaceSingle box(DialogOwner::Get());
    box.found = found;
    box.replacement = replacement;
    box.rect = rect;
    const int answer = box.Run();
    // Answer 0 leaves replacement and rect untouched; any other answer copies both back and is
    // returned.
    if (answer != 0) {
        replacement = box.replacement;
        rect = box.rect;
    }
    return answer;
}

void QtPromptService::DoShowMessageOk(const CStringW& text, const CStringW& caption) {
    QMessageBox::information(DialogOwner::Get(), QtText::ToQString(caption), QtText::ToQString(text),
                             QMessageBox::Ok);
}

bool QtPromptService::DoEditExportOptions(const ExportSheet& sheet, ConvertTo_Parametri& options) {
    ExportOptionsSheet dialog(DialogOwner::Get(), sheet, options);
    // The sheet's Edit carries out the whole exchange with options, and only its result is
    // returned.
    return dialog.Edit();
}

bool QtPromptService::DoEditVatReportOptions(RiassuntoIva_Parametri& options,
                                             const ListaContCampo& sortColumns) {
    VatReportSheet sheet(DialogOwner::Get(), options, sortColumns);
    // Here the result is checked as QDialog::Accepted from exec, not as the OK id from Run.
    return sheet.exec() == QDialog::Accepted;
}

bool QtPromptService::DoEditProgramOptions(ProgramSettings& settings) {
    DlgImpostazioniBase dialog(DialogOwner::Get(), settings);
    if (dialog.Run() != OrvDialogWindow::kIdOk) return false;
    settings.Assign(dialog.settings);
    return true;
}

bool QtPromptService::DoChooseNewFile(const ListaContCampo& templates, NewFileChoice& choice) {
    ProgramSettings* settings = GetDocumentHost().GetProgramSettings();
    // The document host's settings are used when it has them, otherwise the current program
    // settings; the dialog receives them by reference.
    ProgramSettings& kept = settings ? *settings : CurrentProgramSettings();
    DlgOrvCartellaScegliNuova dialog(DialogOwner::Get(), kept);
    dialog.templates.Assign(templates);
    if (dialog.Run() != OrvDialogWindow::kIdOk) return false;
    // choice changes only on OK: the file type and the example name.
    choice.type = dialog.GetFileType();
    choice.file = dialog.GetExampleName();
    return true;
}

bool QtPromptService::DoEditNewFileSettings(NewFileDescriptor& descriptor, bool languageOnly) {
    DlgImpostazioniNuova dialog(DialogOwner::Get(), descriptor, languageOnly);
    if (dialog.Run() != OrvDialogWindow::kIdOk) return false;
    descriptor = dialog.descriptor;
    return true;
}

bool QtPromptService::DoEditSortRequest(const ColonnaList& columns, StruCampiChiaviSort& request) {
    DlgScegliCampiPerSort box(DialogOwner::Get(), columns, request);
    if (box.Run() != OrvDialogWindow::kIdOk) return false;
    request.Assign(box.GetSortRequest());
    return true;
}

bool QtPromptService::DoEditExtraction(const ColonnaList& columns, bool selectionsTable, int language,
                                       ExtractionCondition& condition) {
    DlgScegliPerEstrazione box(DialogOwner::Get(), columns, condition, selectionsTable, language);
    if (box.Run() != OrvDialogWindow::kIdOk) return false;
    condition.Assign(box.GetCondition());
    return true;
}

bool QtPromptService::DoEditFieldList(ColonnaList& view, int index, bool fixedStructure) {
    DlgListaCampi box(DialogOwner::Get(), view, index, fixedStructure);
    if (box.Run() != OrvDialogWindow::kIdOk) return false;
    view.Assign(box.GetWorkingView());
    return true;
}

bool QtPromptService::DoEditColumnDisplay(ColumnRecord& column) {
    DlgColDatiVis box(DialogOwner::Get(), column);
    if (box.Run() != OrvDialogWindow::kIdOk) return false;
    column = box.GetColumn();
    return true;
}

bool QtPromptService::DoEditViews(const ODTabDati& table, TipoVisteList& views) {
    DlgListaViste box(DialogOwner::Get(), table.GetName(), table.GetXmlName(), views);
    if (box.Run() != OrvDialogWindow::kIdOk) return false;
    views = box.GetViews();
    return true;
}

bool QtPromptService::DoEditRowsTextExport(OrvCartella* document, DefStrutDatiExport& options) {
    DlgDatiTabExport box(DialogOwner::Get(), document, options);
    if (box.Run() != OrvDialogWindow::kIdOk) return false;
    options = box.GetOptions();
    return true;
}

bool QtPromptService::DoEditRowsTextImport(OrvCartella* document, DefStrutDatiExport& options) {
    DlgDatiTabImport box(DialogOwner::Get(), document, options);
    if (box.Run() != OrvDialogWindow::kIdOk) return false;
    options = box.GetOptions();
    return true;
}

bool QtPromptService::DoEditAccountingExport(Dlg_EsportaFileModel& dialog) {
    Dlg_EsportaFile box(DialogOwner::Get(), dialog);
    // Only whether the box ended with OK is returned; the model passes to the dialog by reference.
    return box.Run() == OrvDialogWindow::kIdOk;
}

bool QtPromptService::DoEditPageSetup(ViewPrintSetup& setup, const CStringW& title) {
    DlgDefTabStampa box(DialogOwner::Get(), setup, title);
    if (box.Run() != OrvDialogWindow::kIdOk) return false;
    setup.Assign(box.GetSetup());
    return true;
}

bool QtPromptService::DoEditLabelSheet(StampaEtichetteSheet& sheet) {
    LabelSheetDialog dialog(DialogOwner::Get(), sheet);
    // Edit's result is all this returns, as with the export options sheet.
    return dialog.Edit();
}
