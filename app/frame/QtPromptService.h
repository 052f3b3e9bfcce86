#pragma once
// The questions asked in the program's own dialogs: the password, text,
// date, bounded number and list boxes, the cell-text editor, the print
// dialog, search and replace, the message manager's warning; Yes/No(/Cancel)
// and OK message boxes and the file dialog are the window system's; the
// program options, the new file's choice and outline.

#include "document/PromptService.h"

#include <QStringList>

class QtPromptService : public PromptService {
public:
    // "description|pattern|description|pattern|" as Qt's name filters.
    static QStringList NameFilters(const CStringW& filter);

protected:
    int DoAskYesNo(const CStringW& text, const CStringW& caption, bool withCancel) override;
    bool DoAskPassword(const CStringW& firstText, const CStringW& secondText, int helpTopic,
                       CStringW& typed) override;
    bool DoChooseFile(const FileChoice& request, CStringW& path) override;
    // DlgAvvisaMessaggi: kOk, kDontWarn, or kCancel for Esc.
    int DoShowMessageWarning(const CStringW& line, int helpTopic, bool& beepOn) override;
    bool DoAskDate(const CStringW& text, const CStringW& caption, CStringW& date) override;
    bool DoAskText(const CStringW& prompt, const CStringW& caption, int helpTopic, CStringW& text) override;
    bool DoAskNumber(const CStringW& prompt, const CStringW& caption, const CStringW& minimum,
                     const CStringW& maximum, int helpTopic, CStringW& text) override;
    bool DoChooseFromList(const CStringW& prompt, const ListaContCampo& rows, int helpTopic, bool editShown,
                          CStringW& key) override;
    bool DoEditCellText(CStringW& text, PixelRect& rect) override;
    bool DoEditPrintFields(PrintFields& fields) override;
    int DoAskSearchParams(SearchParams& params) override;
    int DoConfirmReplace(const CStringW& found, CStringW& replacement, PixelRect& rect) override;
    void DoShowMessageOk(const CStringW& text, const CStringW& caption) override;
    // VatReportSheet over the running modal dialog or the main window.
    bool DoEditProgramOptions(ProgramSettings& settings) override;
    bool DoChooseNewFile(const ListaContCampo& templates, NewFileChoice& choice) override;
    bool DoEditNewFileSettings(NewFileDescriptor& descriptor, bool languageOnly) override;
    bool DoEditVatReportOptions(RiassuntoIva_Parametri& options, const ListaContCampo& sortColumns) override;
    // ExportOptionsSheet over the running modal dialog or the main window.
    bool DoEditExportOptions(const ExportSheet& sheet, ConvertTo_Parametri& options) override;
    // The grid's table dialogs.
    bool DoEditSortRequest(const ColonnaList& columns, StruCampiChiaviSort& request) override;
    bool DoEditExtraction(const ColonnaList& columns, bool selectionsTable, int language,
                          ExtractionCondition& condition) override;
    bool DoEditFieldList(ColonnaList& view, int index, bool fixedStructure) override;
    bool DoEditColumnDisplay(ColumnRecord& column) override;
    bool DoEditViews(const ODTabDati& table, TipoVisteList& views) override;
    // The rows-text dialogs 4037 and 4038.
    bool DoEditRowsTextExport(OrvCartella* document, DefStrutDatiExport& options) override;
    bool DoEditRowsTextImport(OrvCartella* document, DefStrutDatiExport& options) override;
    // "Export accounting" (5075) over the caller's model.
    bool DoEditAccountingExport(Dlg_EsportaFileModel& dialog) override;
    // The page set-up dialog 4046 over the running modal dialog or the main window (a view dialog's too).
    bool DoEditPageSetup(ViewPrintSetup& setup, const CStringW& title) override;
    bool DoEditLabelSheet(StampaEtichetteSheet& sheet) override;
};
