// Every dialog of the program, shown offscreen: no push button is without a
// caption or a name that assistive tools read out, every control is named as
// it is shown and no caption shows a stray "&". The list of dialogs is
// checked against the window sources, so a new dialog cannot be left out.
#include "accounting/ContDoppia.h"
#include "accounting/ImportFileChoice.h"
#include "accounting/ProspettoItems.h"
#include "accounting/RiassuntoIva_Parametri.h"
#include "accounting/TransactionLockRequest.h"
#include "app/frame/DlgAboutApplication.h"
#include "app/frame/DlgAboutTxt.h"
#include "app/frame/DlgAvvisaMessaggi.h"
#include "accounting/AccountingProperties.h"
#include "accounting/PP_DatiBase_Cassa_Multi.h"
#include "accounting/PP_DatiBase_ContBase_Address.h"
#include "accounting/PP_DatiBase_ContBase_Base.h"
#include "accounting/PP_DatiBase_ContBase_Iva.h"
#include "accounting/PP_DatiBase_ContBase_Opzioni.h"
#include "accounting/PP_DatiBase_Doppia_Multi.h"
#include "accounting/PP_SchedaConto_Base.h"
#include "accounting/PP_SchedaConto_Opzioni.h"
#include "accounting/PP_SelezionaDaLista.h"
#include "accounting/SchedaConto_Parametri.h"
#include "app/frame/AccountCardOptionsPageForm.h"
#include "app/frame/AccountSelectionPageForm.h"
#include "app/frame/AccountingOptionsPageForm.h"
#include "app/frame/AccountingPageForm.h"
#include "app/frame/AddressPageForm.h"
#include "app/frame/Currency2PageForm.h"
#include "app/frame/DlgBloccaRegistrazioni_Base.h"
#include "app/frame/ForeignCurrencyPageForm.h"
#include "app/frame/ListPageForm.h"
#include "app/frame/PeriodSheetPage.h"
#include "app/frame/VatPageForm.h"
#include "app/frame/DlgBloccaRegistrazioni_Info.h"
#include "app/frame/DlgCD_Prospetto.h"
#include "app/frame/DlgCD_RiportaSaldi.h"
#include "app/frame/DlgColDatiVis.h"
#include "app/frame/DlgColDefDati.h"
#include "app/frame/DlgDatiTabExport.h"
#include "app/frame/DlgDatiTabImport.h"
#include "app/frame/DlgDefTabStampa.h"
#include "app/frame/DlgFindReplacePrendiDati.h"
#include "app/frame/DlgImpostazioniBase.h"
#include "app/frame/DlgImpostazioniNuova.h"
#include "app/frame/DlgInputBox.h"
#include "app/frame/DlgInputBoxLista.h"
#include "app/frame/DlgInputBoxMinMax.h"
#include "app/frame/DlgInputBoxPassword.h"
#include "app/frame/DlgListaCampi.h"
#include "app/frame/DlgListaViste.h"
#include "app/frame/DlgModificaTestoCella.h"
#include "app/frame/DlgOrvCartellaScegliNuova.h"
#include "app/frame/DlgReplaceSingle.h"
#include "app/frame/DlgScegliCampiPerSort.h"
#include "app/frame/DlgScegliPerEstrazione.h"
#include "app/frame/DlgStampaVai.h"
#include "app/frame/Dlg_AggiornaSaldiApertura.h"
#include "app/frame/Dlg_EsportaFile.h"
#include "app/frame/DlgCD_RiprendiCassa.h"
#include "app/frame/Dlg_ImportaCambi.h"
#include "app/frame/Dlg_ImportaConti.h"
#include "app/frame/Dlg_ImportaFile.h"
#include "app/frame/Dlg_ImportaMov.h"
#include "app/frame/ExportOptionsSheet.h"
#include "app/frame/LabelSheetDialog.h"
#include "app/frame/PP_ChiaveTesto.h"
#include "app/frame/PP_DatiBase_Base.h"
#include "app/frame/PP_DatiBase_Password.h"
#include "app/frame/PP_DatiBase_Varia.h"
#include "app/frame/PP_InputBoxLista.h"
#include "app/frame/PeriodPropertyPage.h"
#include "app/frame/QtAccountingSheets.h"
#include "app/frame/QtText.h"
#include "app/frame/ReportBilancioBasePage.h"
#include "app/frame/ReportMarginiPage.h"
#include "app/frame/ReportSempliceBasePage.h"
#include "app/frame/TApxPreviewWin.h"
#include "app/frame/DialogControls.h"
#include "app/frame/TLPropertySheet.h"
#include "app/frame/TPrinterAbortDlgN.h"
#include "app/frame/VatReportSheet.h"
#include "accounting/ReportBilancioOpzioni.h"
#include "accounting/ReportSempliceOpzioni.h"
#include "platform/test/RecordingPrinter.h"
#include "reports/PrintoutEtichette.h"
#include "reports/StampaEtichetteSheet.h"
#include "reports/StruStampaEtichette.h"
#include "core/ContCampo.h"
#include "core/ExtractionCondition.h"
#include "core/LangString.h"
#include "core/ListaContCampo.h"
#include "core/StruCampiChiaviSort.h"
#include "core/Utf8.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/DefStrutDatiExport.h"
#include "document/DocumentBaseData.h"
#include "document/FieldTypeInfo.h"
#include "document/NewFileDescriptor.h"
#include "document/TipoVisteList.h"
#include "export/ConvertTo_Parametri.h"
#include "services/MessageRecord.h"
#include "services/ProgramSettings.h"
#include "services/SearchParams.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Turns a UTF-8 literal into the program's text type through Utf8ToText; every caption, prompt and
// title handed to the dialogs below goes through it.
CStringW W(const char* utf8) {
    return Utf8ToText(utf8);
}

// The column view the column, sort, extraction, field list and label dialogs work on: view number
// 1 with a string column "Description" and an amount column "Amount", each inserted at position
// -1; the makers that edit one column take ColumnAt(0).
ColonnaList Columns() {
    ColonnaList view;
    view.SetViewNumber(1);
    view.InsertColumn(ColumnRecord(W("Description"), 1010, FieldTypeInfo(FieldTypeInfo::kString), 400), -1);
    view.InsertColumn(ColumnRecord(W("Amount"), 1020, FieldTypeInfo(FieldTypeInfo::kAmount), 250), -1);
    return view;
}

// What the dialogs edit; it outlives every dialog made from it.
struct DialogData {
    ProgramSettings settings;
    NewFileDescriptor descriptor{100, 110, 100};
    SearchParams search;
    DefStrutDatiExport rowsText;
    ColonnaList columns = Columns();
    TipoVisteList views;
    StruCampiChiaviSort sort;
    ExtractionCondition extraction;
    RiassuntoIva_Parametri vatOptions;
    ListaContCampo sortRows;
    ConvertTo_Parametri exportOptions{1};
    DocumentBaseData baseData;
    TransactionLockRequest lock;
    ContCampo keys;
    ContCampo values;
    // Made with the texts "Rent" and "Amount missing", so that DlgAvvisaMessaggi is built over a
    // message that has text in it.
    MessageRecord message{nullptr, 4, 0, W("Rent"), W("Amount missing"), 0};
    // Dlg_EsportaFile's model; its maker runs SetupWindow on it each time before building the
    // dialog, and the same model serves every walk made over one DialogData.
    Dlg_EsportaFileModel accountingExport{nullptr};
    // An accounting logic without its file: the import dialogs offer what a file without tables has.
    ContDoppia accounting{nullptr, NewFileDescriptor(100, 100, 100)};
    ImportFileChoice importChoice;
    Dlg_ImportaMov_Parametri importMov;
    Dlg_ImportaConti_Parametri importAccounts;
    Dlg_ImportaCambi_Parametri importRates;
    ListaContCampo rateDates;
    ProspettoItems reportItems{nullptr};
    DlgCD_RiprendiCassa_Parametri importCashBook;
    DlgCD_RiportaSaldi_Parametri carryForward;
    // The accounting properties pages and the command pages over the file-less logic.
    AccountingProperties accountingProperties{NewFileDescriptor(100, 100, 100)};
    // Members are built in declaration order, so these pages come after accounting, baseData and
    // accountingProperties, which they are handed; moved above them, they would be given members
    // that are not built yet.
    PP_DatiBase_ContBase_Base accountingPage{accounting, baseData, accountingProperties};
    PP_DatiBase_ContBase_Opzioni optionsPage{accounting, baseData, accountingProperties};
    PP_DatiBase_ContBase_Address addressPage{accounting, accountingProperties};
    PP_DatiBase_Doppia_Multi foreignCurrencyPage{accounting, accountingProperties};
    PP_DatiBase_Cassa_Multi currency2Page{accounting, accountingProperties};
    PP_DatiBase_ContBase_Iva vatPage{accounting, accountingProperties};
    SchedaConto_Parametri cardOptions;
    // Declared after cardOptions for the same reason: both card pages are built over it.
    PP_SchedaConto_Base accountsPage{cardOptions};
    PP_SchedaConto_Opzioni cardOptionsPage{cardOptions};
    PP_SelezionaDaLista listPage;
    DatiSelezionaPeriodo period;
    StruStampaEtichette labelLayout;
    // Built over columns and labelLayout, so it must stay declared after both of them.
    StampaEtichetteSheet labelSheet{columns, labelLayout};
    ReportBilancioOpzioni balanceOptions;
    ReportSempliceOpzioni statementOptions;
};

// One way of making a dialog for the walk; several entries may name the same class to cover a
// second layout of it.
struct DialogMaker {
    // The classes of the window sources the dialog shows.
    std::vector<std::string> classes;
    // Builds the dialog over the shared data; a null result is reported as "<first class> was not
    // made" by FaultsOnEveryPage and stops NoPushButtonIsWithoutTextOrName.
    std::function<std::unique_ptr<QDialog>(DialogData&)> make;
};

// The enhanced reports' sheets as the window makes them: OK reads "Previe&w"
// and the extra button "P&rint".
std::unique_ptr<TLPropertySheet> ReportSheet(const char* title) {
    // Callers add the pages themselves and then hand the sheet on as a QDialog;
    // ACaptionSetLaterNamesTheButton checks that these later captions become the names of OK
    // ("Preview") and of the extra button ("Print").
    auto sheet = std::make_unique<TLPropertySheet>(nullptr, W(title));
    sheet->okCaption = LoadLangString(QtAccountingSheets::kPreviewCaptionText);
    sheet->extraCaption = LoadLangString(QtAccountingSheets::kPrintCaptionText);
    return sheet;
}

// A "Properties" sheet with one page of type Page; args are passed on as the lvalues given, so the
// page is built over the DialogData members the maker names.
template <class Page, class... Args> std::unique_ptr<QDialog> SheetWith(Args&... args) {
    auto sheet = std::make_unique<TLPropertySheet>(nullptr, W("Properties"));
    new Page(sheet.get(), args...);
    return sheet;
}

// Built once, on the first call, and kept for the life of the test program. The union of every
// entry's classes must cover every dialog class the window sources declare
// (EveryDialogOfTheWindowIsWalked), and the first class of an entry is the name its faults are
// reported under.
const std::vector<DialogMaker>& Dialogs() {
    static const std::vector<DialogMaker> makers = {
        {{"DlgAboutApplication"}, [](DialogData&) { return std::make_unique<DlgAboutApplication>(nullptr, false); }},
        {{"DlgAboutTxt"},
         [](DialogData&) {
             auto dialog = std::make_unique<DlgAboutTxt>(nullptr, W("About"));
             // The caption is set after construction, so the dialog is checked as it looks once
             // retitled.
             dialog->SetWindowCaption(W("Patent and legal notices"));
             return dialog;
         }},
        {{"DlgAvvisaMessaggi"},
         [](DialogData& d) { return std::make_unique<DlgAvvisaMessaggi>(nullptr, d.message); }},
        {{"DlgColDatiVis"},
         [](DialogData& d) { return std::make_unique<DlgColDatiVis>(nullptr, *d.columns.ColumnAt(0)); }},
        {{"DlgColDefDati"},
         [](DialogData& d) {
             return std::make_unique<DlgColDefDati>(nullptr, *d.columns.ColumnAt(0), d.columns, true);
         }},
        {{"DlgDatiTabExport"},
         [](DialogData& d) { return std::make_unique<DlgDatiTabExport>(nullptr, nullptr, d.rowsText); }},
        {{"DlgDatiTabImport"},
         [](DialogData& d) { return std::make_unique<DlgDatiTabImport>(nullptr, nullptr, d.rowsText); }},
        {{"DlgDefTabStampa"},
         [](DialogData&) { return std::make_unique<DlgDefTabStampa>(nullptr, ViewPrintSetup(), W("Main")); }},
        {{"DlgFindReplacePrendiDati"},
         [](DialogData& d) { return std::make_unique<DlgFindReplacePrendiDati>(nullptr, d.search); }},
        {{"DlgImpostazioniBase"},
         [](DialogData& d) { return std::make_unique<DlgImpostazioniBase>(nullptr, d.settings); }},
        {{"DlgImpostazioniNuova"},
         [](DialogData& d) { return std::make_unique<DlgImpostazioniNuova>(nullptr, d.descriptor); }},
        {{"DlgInputBox"}, [](DialogData&) { return std::make_unique<DlgInputBox>(nullptr, W("Value"), W("1")); }},
        {{"DlgInputBoxLista"}, [](DialogData&) { return std::make_unique<DlgInputBoxLista>(nullptr, W("Choose")); }},
        {{"DlgInputBoxMinMax"},
         [](DialogData&) { return std::make_unique<DlgInputBoxMinMax>(nullptr, W("Number"), W("3")); }},
        // A count asked as the table's row commands ask it: no prompt, the
        // caption says what is counted.
        {{"DlgInputBoxMinMax"},
         [](DialogData&) {
             auto box = std::make_unique<DlgInputBoxMinMax>(nullptr, CStringW(), W("1"));
             box->SetWindowCaption(W("Rows to add"));
             return box;
         }},
        {{"DlgInputBoxPassword"},
         [](DialogData&) { return std::make_unique<DlgInputBoxPassword>(nullptr, W("Password"), W("Again")); }},
        {{"DlgListaCampi"}, [](DialogData& d) { return std::make_unique<DlgListaCampi>(nullptr, d.columns, 0, false); }},
        {{"DlgListaViste"},
         [](DialogData& d) { return std::make_unique<DlgListaViste>(nullptr, W("Accounts"), W("Accounts"), d.views); }},
        {{"DlgModificaTestoCella"},
         [](DialogData&) { return std::make_unique<DlgModificaTestoCella>(nullptr, W("Text")); }},
        {{"DlgOrvCartellaScegliNuova"},
         [](DialogData& d) { return std::make_unique<DlgOrvCartellaScegliNuova>(nullptr, d.settings); }},
        {{"DlgReplaceSingle"}, [](DialogData&) { return std::make_unique<DlgReplaceSingle>(nullptr); }},
        {{"DlgScegliCampiPerSort"},
         [](DialogData& d) { return std::make_unique<DlgScegliCampiPerSort>(nullptr, d.columns, d.sort); }},
        {{"DlgScegliPerEstrazione"},
         [](DialogData& d) {
             return std::make_unique<DlgScegliPerEstrazione>(nullptr, d.columns, d.extraction, false, 0);
         }},
        {{"DlgStampaVai"}, [](DialogData& d) { return std::make_unique<DlgStampaVai>(nullptr, &d.settings); }},
        {{"ExportOptionsSheet", "ExportOptionsPageForm"},
         [](DialogData& d) {
             // The sheet is made from a request like the one the prompt service takes: a title and
             // the list of its pages.
             PromptService::ExportSheet request;
             request.title = W("Export");
             request.pages = {4040, 4041, 4042, 4043, 4045};
             return std::make_unique<ExportOptionsSheet>(nullptr, request, d.exportOptions);
         }},
        {{"TLPropertySheet", "PP_DatiBase_Base"},
         [](DialogData& d) { return SheetWith<PP_DatiBase_Base>(d.baseData); }},
        {{"PP_DatiBase_Password"}, [](DialogData& d) { return SheetWith<PP_DatiBase_Password>(d.baseData); }},
        {{"PP_DatiBase_Varia"}, [](DialogData& d) { return SheetWith<PP_DatiBase_Varia>(d.baseData); }},
        {{"PP_ChiaveTesto"}, [](DialogData& d) { return SheetWith<PP_ChiaveTesto>(d.keys, d.values); }},
        {{"PP_InputBoxLista"},
         [](DialogData&) {
             const CStringW prompt = W("Choose");
             auto sheet = std::make_unique<TLPropertySheet>(nullptr, W("Input"));
             new PP_InputBoxLista(sheet.get(), prompt);
             // The explicit conversion makes the lambda return the type that make returns.
             return std::unique_ptr<QDialog>(std::move(sheet));
         }},
        // A list page without a prompt.
        {{"PP_InputBoxLista"},
         [](DialogData&) {
             auto sheet = std::make_unique<TLPropertySheet>(nullptr, W("Calculate balances by period"));
             new PP_InputBoxLista(sheet.get(), CStringW());
             return std::unique_ptr<QDialog>(std::move(sheet));
         }},
        {{"DlgBloccaRegistrazioni_Base", "DlgBloccaRegistrazioni_Info"},
         [](DialogData& d) {
             // Both pages work on the same lock request, so the sheet shows two pages over one set
             // of data.
             auto sheet = std::make_unique<TLPropertySheet>(nullptr, W("Lock transactions"));
             new DlgBloccaRegistrazioni_Base(sheet.get(), d.lock);
             new DlgBloccaRegistrazioni_Info(sheet.get(), d.lock);
             return std::unique_ptr<QDialog>(std::move(sheet));
         }},
        {{"TPrinterAbortDlgN"},
         [](DialogData&) { return std::make_unique<TPrinterAbortDlgN>(nullptr, W("Print"), W("PDF"), W("out.pdf")); }},
        {{"Dlg_ImportaFile"},
         [](DialogData& d) { return std::make_unique<Dlg_ImportaFile>(nullptr, d.accounting, d.importChoice); }},
        {{"Dlg_ImportaMov"},
         [](DialogData& d) { return std::make_unique<Dlg_ImportaMov>(nullptr, d.accounting, d.importMov, true); }},
        {{"Dlg_ImportaConti"},
         [](DialogData& d) { return std::make_unique<Dlg_ImportaConti>(nullptr, d.importAccounts, false); }},
        {{"Dlg_ImportaCambi"},
         [](DialogData& d) { return std::make_unique<Dlg_ImportaCambi>(nullptr, d.importRates, d.rateDates); }},
        {{"AccountingPageForm"}, [](DialogData& d) { return SheetWith<AccountingPageForm>(d.accountingPage); }},
        {{"AccountingOptionsPageForm"},
         [](DialogData& d) { return SheetWith<AccountingOptionsPageForm>(d.optionsPage); }},
        {{"AddressPageForm"}, [](DialogData& d) { return SheetWith<AddressPageForm>(d.addressPage); }},
        {{"ForeignCurrencyPageForm"},
         [](DialogData& d) { return SheetWith<ForeignCurrencyPageForm>(d.foreignCurrencyPage); }},
        {{"Currency2PageForm"}, [](DialogData& d) { return SheetWith<Currency2PageForm>(d.currency2Page); }},
        {{"VatPageForm"}, [](DialogData& d) { return SheetWith<VatPageForm>(d.vatPage); }},
        {{"AccountSelectionPageForm"},
         [](DialogData& d) { return SheetWith<AccountSelectionPageForm>(d.accountsPage); }},
        {{"AccountCardOptionsPageForm"},
         [](DialogData& d) { return SheetWith<AccountCardOptionsPageForm>(d.cardOptionsPage); }},
        {{"ListPageForm"},
         [](DialogData& d) {
             auto sheet = std::make_unique<TLPropertySheet>(nullptr, W("Journal"));
             new ListPageForm(sheet.get(), d.listPage, W("Sort Fields"));
             return std::unique_ptr<QDialog>(std::move(sheet));
         }},
        {{"PeriodSheetPage"},
         [](DialogData& d) {
             auto sheet = std::make_unique<TLPropertySheet>(nullptr, W("Journal"));
             new PeriodSheetPage(sheet.get(), d.period, 2261);
             return std::unique_ptr<QDialog>(std::move(sheet));
         }},
        {{"VatReportSheet", "PeriodPageForm", "VatOptionsPageForm"},
         [](DialogData& d) { return std::make_unique<VatReportSheet>(nullptr, d.vatOptions, d.sortRows); }},
        {{"Dlg_EsportaFile"},
         [](DialogData& d) {
             // Runs on every call of the maker, on the model shared through d.
             d.accountingExport.SetupWindow();
             return std::make_unique<Dlg_EsportaFile>(nullptr, d.accountingExport);
         }},
        {{"DlgCD_Prospetto"},
         [](DialogData& d) { return std::make_unique<DlgCD_Prospetto>(nullptr, d.reportItems); }},
        {{"DlgCD_RiprendiCassa"},
         [](DialogData& d) { return std::make_unique<DlgCD_RiprendiCassa>(nullptr, d.accounting, d.importCashBook); }},
        {{"DlgCD_RiportaSaldi"},
         [](DialogData& d) {
             // The amount is handed over as text.
             return std::make_unique<DlgCD_RiportaSaldi>(nullptr, d.accounting, d.carryForward, W("-200.00"));
         }},
        {{"Dlg_AggiornaSaldiApertura"},
         [](DialogData&) { return std::make_unique<Dlg_AggiornaSaldiApertura>(nullptr, nullptr, W("2024.qv2")); }},
        {{"LabelSheetDialog", "LabelPageForm"},
         [](DialogData& d) { return std::make_unique<LabelSheetDialog>(nullptr, d.labelSheet); }},
        {{"ReportBilancioBasePage", "PeriodPropertyPage", "ReportMarginiPage"},
         [](DialogData& d) {
             // Four pages on the one sheet; PP_ChiaveTesto is walked here as a page of a report
             // sheet as well, while its own entry above lists the class.
             auto sheet = ReportSheet("Enhanced balance sheet");
             new ReportBilancioBasePage(sheet.get(), d.balanceOptions, false);
             new PeriodPropertyPage(sheet.get(), d.balanceOptions.period, 0);
             new ReportMarginiPage(sheet.get(), d.balanceOptions.margins);
             new PP_ChiaveTesto(sheet.get(), d.balanceOptions.defaultSectionTexts, d.balanceOptions.sectionTexts);
             return std::unique_ptr<QDialog>(std::move(sheet));
         }},
        {{"ReportSempliceBasePage"},
         [](DialogData& d) {
             auto sheet = ReportSheet("Enhanced statement");
             new ReportSempliceBasePage(sheet.get(), d.statementOptions);
             new PeriodPropertyPage(sheet.get(), d.statementOptions.period, 0);
             new ReportMarginiPage(sheet.get(), d.statementOptions.margins);
             return std::unique_ptr<QDialog>(std::move(sheet));
         }},
    };
    return makers;
}

// The classes of the window sources that are dialogs or pages of one: derived,
// directly or not, from QDialog, TLPropertyPage or a page form of a sheet.
std::set<std::string> DialogClassesOfTheSources() {
    // Catches "class X : public Y" and "class X final : public Y", capturing X and the first
    // public base Y; \s also matches line breaks, so a declaration split over lines is still
    // caught. For "class DlgInputBox : public OrvDialogWindow", group 1 is DlgInputBox and group 2
    // is OrvDialogWindow.
    const std::regex declaration(R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+(\w+))");
    std::map<std::string, std::string> baseOf;
    // Only the .h files directly in app/frame are read; ORV_SOURCE_DIR must name the source root
    // at build time.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(ORV_SOURCE_DIR) + "/app/frame")) {
        if (entry.path().extension() != ".h") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        // A class declared twice keeps the base of its last match.
        for (auto it = std::sregex_iterator(source.begin(), source.end(), declaration); it != std::sregex_iterator();
             ++it)
            baseOf[(*it)[1]] = (*it)[2];
    }
    // The names that reach QDialog or TLPropertyPage, or QWidget when they end in "PageForm".
    std::set<std::string> dialogs;
    for (const auto& [name, base] : baseOf) {
        std::string up = base;
        // Climbs while the base is itself declared in the headers, so up ends at the first
        // ancestor that is not: DlgInputBox gives OrvDialogWindow, then the base OrvDialogWindow
        // is declared with. The ten-step cap ends the climb on a cycle of declarations.
        for (int depth = 0; depth < 10 && baseOf.count(up); ++depth)
            up = baseOf[up];
        // 8 is the length of "PageForm"; the size test keeps compare within the name, and a class
        // named just "PageForm" does not count.
        const bool isPageForm = name.size() > 8 && name.compare(name.size() - 8, 8, "PageForm") == 0;
        // A plain QWidget counts only as a page form; other widgets of the sources are left out of
        // the list.
        if (up == "QDialog" || up == "TLPropertyPage" || (up == "QWidget" && isPageForm)) dialogs.insert(name);
    }
    // The shared bases are removed, since they are not dialogs the walk makes.
    dialogs.erase("OrvDialogWindow");
    dialogs.erase("TLPropertyPage");
    return dialogs;
}

// Fails for each class found in the sources that no entry of Dialogs() names, so adding a dialog
// means adding a maker for it.
TEST(DialogButtonTextsTest, EveryDialogOfTheWindowIsWalked) {
    std::set<std::string> walked;
    for (const DialogMaker& maker : Dialogs())
        walked.insert(maker.classes.begin(), maker.classes.end());
    const std::set<std::string> found = DialogClassesOfTheSources();
    // A scan that finds few or no classes fails here rather than passing with nothing to compare.
    ASSERT_GT(found.size(), 20u);
    for (const std::string& name : found)
        EXPECT_TRUE(walked.count(name)) << name << " is a dialog the walk does not show";
}

// Runs check on what the user sees of the dialog: every page of a sheet,
// every tab of the VAT sheet.
void ForEachShownPage(QDialog& dialog, const std::function<void()>& check) {
    // A property sheet is checked once per page, with that page made active; the VAT sheet once
    // per tab; anything else once. processEvents lets each switch take effect before check looks
    // at what is visible.
    if (auto* sheet = qobject_cast<TLPropertySheet*>(&dialog)) {
        for (int page = 0; page < sheet->GetPageCount(); ++page) {
            sheet->SetActivePage(page);
            QApplication::processEvents();
            check();
        }
    } else if (auto* vat = qobject_cast<VatReportSheet*>(&dialog)) {
        for (int tab = 0; tab < vat->Tabs()->count(); ++tab) {
            vat->Tabs()->setCurrentIndex(tab);
            QApplication::processEvents();
            check();
        }
    } else {
        check();
    }
}

// Empty when Qt has no accessible interface for the widget, which the checks read as "without a
// name".
QString SpokenName(QWidget* widget) {
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(widget);
    return spoken ? spoken->text(QAccessible::Name) : QString();
}

// The caption of the label whose buddy control is, as it is read out; empty
// when none.
QString LabelOf(QWidget* root, const QWidget* control) {
    // The first label found whose buddy is control, with its mnemonic marks removed, so "&Amount"
    // compares as "Amount".
    for (const QLabel* label : root->findChildren<QLabel*>())
        if (label->buddy() == control) return QtText::WithoutMnemonics(label->text()).trimmed();
    return QString();
}

// True when a combo stands between widget and root: a combo's own list and edit are its children
// and are read as part of it.
bool InsideCombo(QWidget* root, const QWidget* widget) {
    for (const QWidget* up = widget->parentWidget(); up && up != root; up = up->parentWidget())
        if (qobject_cast<const QComboBox*>(up)) return true;
    return false;
}

// What assistive tools would read wrongly among the controls shown in root:
// a button, edit, combo or list without a name, a button named otherwise
// than its caption reads ("?" excepted: it is named "Help"), a combo or list
// edit or list named otherwise than its label, a label showing a literal "&".
std::set<std::string> NamingFaults(QWidget* root, const std::string& where) {
    // Each fault is a sentence naming where, the widget's class and its object name, so the set
    // compared with empty in the test lists every fault at once.
    std::set<std::string> faults;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        // Controls of pages not shown are skipped; ForEachShownPage makes each page visible in
        // turn.
        if (!widget->isVisibleTo(root)) continue;
        const std::string what = where + " " + widget->metaObject()->className() + " " +
                                 widget->objectName().toStdString();
        const QString name = SpokenName(widget);
        // The branches run in this order, so a combo is never checked as a plain widget, and a
        // label is checked only when it is none of the kinds above.
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            // Qt reads a combo by its value and its label through the
            // labelled-by relation; its edit is read by its own name alone.
            const QString label = LabelOf(root, combo);
            if (name.trimmed().isEmpty()) faults.insert(what + " is a combo without a name");
            // Only editable combos have an edit; its name must be set and, when a label names the
            // combo, must read the same as that label.
            if (QLineEdit* edit = combo->lineEdit()) {
                const QString editName = SpokenName(edit).trimmed();
                if (editName.isEmpty())
                    faults.insert(what + " has an edit without a name");
                else if (!label.isEmpty() && editName != label)
                    faults.insert(what + " is labelled \"" + label.toStdString() + "\" but its edit is named \"" +
                                  editName.toStdString() + "\"");
            }
        } else if (auto* list = qobject_cast<QListView*>(widget)) {
            // A combo's drop-down list is judged with the combo.
            if (InsideCombo(root, list)) continue;
            const QString label = LabelOf(root, list);
            if (name.trimmed().isEmpty())
                faults.insert(what + " is a list without a name");
            else if (!label.isEmpty() && name.trimmed() != label)
                faults.insert(what + " is labelled \"" + label.toStdString() + "\" but named \"" +
                              name.toStdString() + "\"");
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            // The caption as it is read, mnemonics removed: "&Cancel" reads "Cancel".
            const QString shown = QtText::WithoutMnemonics(button->text()).trimmed();
            // A button with an empty caption passes when it has a name; one captioned "?" may have
            // any name, as the help button is named "Help".
            if (name.trimmed().isEmpty())
                faults.insert(what + " \"" + button->text().toStdString() + "\" has no name");
            else if (!shown.isEmpty() && shown != "?" && name.trimmed() != shown)
                faults.insert(what + " shows \"" + shown.toStdString() + "\" but is named \"" + name.toStdString() +
                              "\"");
        } else if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget)) {
            // A combo's or spin box's own edit is read as part of it.
            QWidget* owner = widget->parentWidget();
            // These edits belong to a combo or spin box and are read with it, so only
            // free-standing edits need a name of their own.
            if (qobject_cast<QComboBox*>(owner) || qobject_cast<QAbstractSpinBox*>(owner)) continue;
            if (name.trimmed().isEmpty()) faults.insert(what + " is an edit without a name");
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            // Without a buddy a label draws its "&" as it is.
            if (!label->buddy() && label->text().contains(QChar(u'&')))
                faults.insert(what + " shows \"" + label->text().toStdString() + "\"");
        }
    }
    return faults;
}

// What assistive tools read for a control: its name and the labels it is
// labelled by (a buddy label, the group box it stands in).
std::string ReadOut(QWidget* control) {
    // No interface gives an empty string, so all such controls of a page fall into one group in
    // SharedNames.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    if (!face) return std::string();
    // Example: an edit named "Amount" with a buddy label "Amount" reads "\"Amount\" labelled
    // \"Amount\"".
    std::string said = "\"" + face->text(QAccessible::Name).trimmed().toStdString() + "\"";
    for (const auto& [label, relation] : face->relations(QAccessible::Label))
        said += " labelled \"" + label->text(QAccessible::Name).trimmed().toStdString() + "\"";
    return said;
}

// The controls shown in root that assistive tools read alike, so that a
// listener cannot tell them apart. Buttons read by their own caption show
// what they are read as (two "Browse" beside two edits look alike as well);
// a combo's own edit and drop-down list are read as part of the combo.
std::set<std::string> SharedNames(QWidget* root, const std::string& where) {
    // Groups the controls of root by what ReadOut gives for them; any group of two or more is a
    // fault.
    std::map<std::string, std::vector<std::string>> controlsOf;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(root)) continue;
        // The kinds of control a listener moves through; labels and other widgets are not
        // compared.
        const bool control = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QComboBox*>(widget) ||
                             qobject_cast<QLineEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget) ||
                             qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QAbstractItemView*>(widget);
        // A combo's list and edit are read as the combo, so they would only double it.
        if (!control || InsideCombo(root, widget)) continue;
        // A spin box's own edit is read as the spin box.
        if (qobject_cast<QAbstractSpinBox*>(widget->parentWidget())) continue;
        // A button whose name is its caption is left out of the groups.
        if (const auto* button = qobject_cast<QAbstractButton*>(widget))
            if (SpokenName(widget).trimmed() == QtText::WithoutMnemonics(button->text()).trimmed()) continue;
        controlsOf[ReadOut(widget)].push_back(std::string(widget->metaObject()->className()) + " " +
                                              widget->objectName().toStdString());
    }
    std::set<std::string> faults;
    for (const auto& [spoken, controls] : controlsOf) {
        // A read-out given to only one control tells it apart.
        if (controls.size() < 2) continue;
        std::string list;
        for (const std::string& control : controls)
            list += (list.empty() ? "" : ", ") + control;
        faults.insert(where + ": " + list + " are all read as " + spoken);
    }
    return faults;
}

// What `check` finds on every page of every dialog of the walk.
std::set<std::string> FaultsOnEveryPage(
    const std::function<std::set<std::string>(QWidget*, const std::string&)>& check) {
    // One DialogData serves every dialog of the walk, so what a dialog changes in it stays for the
    // dialogs made after it.
    DialogData data;
    std::set<std::string> faults;
    for (const DialogMaker& maker : Dialogs()) {
        std::unique_ptr<QDialog> dialog = maker.make(data);
        // A maker that returns nothing is recorded and skipped, so the walk still checks every
        // other dialog.
        if (!dialog) {
            faults.insert(maker.classes.front() + " was not made");
            continue;
        }
        // Shown and given a turn of the event loop before the first check, so the controls are
        // looked at as the user sees them.
        dialog->show();
        QApplication::processEvents();
        ForEachShownPage(*dialog, [&] {
            // check always gets the whole dialog; visibility to the dialog limits it to the active
            // page.
            const std::set<std::string> found = check(dialog.get(), maker.classes.front());
            faults.insert(found.begin(), found.end());
        });
        // Hidden before the unique_ptr deletes it at the end of the iteration.
        dialog->hide();
    }
    return faults;
}

TEST(DialogButtonTextsTest, NoTwoControlsOfAPageAreReadAlike) {
    // Any two controls of one shown page that read out alike fail, each group listed in the
    // expected-empty set.
    EXPECT_EQ(FaultsOnEveryPage(SharedNames), std::set<std::string>());
}

TEST(DialogButtonTextsTest, NoPushButtonIsWithoutTextOrName) {
    DialogData data;
    std::set<std::string> faults;
    // A set of buttons, so a button seen on several pages of one sheet counts once toward the
    // total.
    std::set<QPushButton*> checked;
    for (const DialogMaker& maker : Dialogs()) {
        std::unique_ptr<QDialog> dialog = maker.make(data);
        // Unlike FaultsOnEveryPage, an unmade dialog stops the test here.
        ASSERT_NE(dialog, nullptr) << maker.classes.front();
        dialog->show();
        QApplication::processEvents();
        ForEachShownPage(*dialog, [&] {
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                if (!button->isVisibleTo(dialog.get())) continue;
                checked.insert(button);
                const std::string where = maker.classes.front() + " button " + button->objectName().toStdString();
                // A caption that is only mnemonic marks or blanks counts as no text.
                if (QtText::WithoutMnemonics(button->text()).trimmed().isEmpty()) faults.insert(where + " has no text");
                if (SpokenName(button).trimmed().isEmpty()) faults.insert(where + " has no accessible name");
            }
        });
        dialog->hide();
    }
    // The walk must have seen more than 60 buttons, so a walk that shows few or none cannot pass
    // with an empty fault set.
    EXPECT_GT(checked.size(), 60u);
    EXPECT_EQ(faults, std::set<std::string>());
}

TEST(DialogButtonTextsTest, EveryControlIsNamedAsItIsShown) {
    // Runs NamingFaults over every shown page of every dialog; any fault fails with its sentence
    // listed.
    EXPECT_EQ(FaultsOnEveryPage(NamingFaults), std::set<std::string>());
}

// Captions given after the button was made: the sheets' own, Program
// options' file extension, and a caption set through the control helpers.
TEST(DialogButtonTextsTest, ACaptionSetLaterNamesTheButton) {
    DialogData data;
    DlgImpostazioniBase options(nullptr, data.settings);
    options.show();
    LabelSheetDialog labels(nullptr, data.labelSheet);
    labels.show();
    auto balance = ReportSheet("Enhanced balance sheet");
    new ReportBilancioBasePage(balance.get(), data.balanceOptions, false);
    balance->show();
    // One turn of the event loop after all three are shown lets the captions set after
    // construction reach the buttons.
    QApplication::processEvents();
    // Finds a control by its dialog id; null when the id is missing or is not a button, which the
    // ASSERT below reports under the case's name.
    const auto button = [](QWidget& dialog, int id) {
        return qobject_cast<QAbstractButton*>(DialogControls::FindItem(&dialog, id));
    };
    const struct {
        const char* what;
        QAbstractButton* button;
        const char* name;
    } cases[] = {
        {"Program options' Associate", button(options, DlgImpostazioniBase::kControlAssociate),
         "Associate '.qv2' files to this program"},
        {"the label sheet's OK", button(labels, OrvDialogWindow::kIdOk), "Preview"},
        {"the label sheet's extra button", button(labels, TLPropertySheet::kIdExtra), "Print"},
        {"the balance sheet's OK", button(*balance, OrvDialogWindow::kIdOk), "Preview"},
        {"the balance sheet's Cancel", button(*balance, OrvDialogWindow::kIdCancel), "Cancel"},
        {"the balance sheet's help", button(*balance, OrvDialogWindow::kIdHelp), "Help"},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.button, nullptr) << c.what;
        // The accessible name must equal the caption as read, not the one the button was made
        // with.
        EXPECT_EQ(SpokenName(c.button).toStdString(), c.name) << c.what;
    }

    // SetItemText returns true when the id is found; the caption keeps its "&" while the name
    // drops it.
    ASSERT_TRUE(DialogControls::SetItemText(&options, DlgImpostazioniBase::kControlBrowse, W("&Look for")));
    QAbstractButton* browse = button(options, DlgImpostazioniBase::kControlBrowse);
    EXPECT_EQ(browse->text().toStdString(), "&Look for");
    EXPECT_EQ(SpokenName(browse).toStdString(), "Look for");
}

TEST(DialogButtonTextsTest, ThePreviewIsAWindowWithEveryButtonNamed) {
    ListaContCampo labels;
    // Sixty labels, each with the same first line, for the preview to lay out.
    for (int i = 0; i < 60; ++i) {
        ContCampo label;
        label.SetText(StruStampaEtichette::kLabelFirstLineKey, W("Label"));
        labels.Add(label);
    }
    StruStampaEtichette layout;
    PrintoutEtichette printout(u"Labels", labels, layout);
    RecordingPrinter printer;
    TApxPreviewWin preview(nullptr, printer, printout, W("Labels"));
    preview.show();
    QApplication::processEvents();
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(&preview);
    ASSERT_NE(frame, nullptr);
    // The preview must be read as a window of its own, named by its title followed by "
    // (Preview)".
    EXPECT_EQ(frame->role(), QAccessible::Window);
    EXPECT_EQ(frame->text(QAccessible::Name).toStdString(), "Labels (Preview)");
    // The same naming rules as the dialogs, applied to the preview's controls.
    EXPECT_EQ(NamingFaults(&preview, "preview"), std::set<std::string>());
    const struct {
        int id;
        const char* name;
    } arrows[] = {{3027, "First page"}, {3020, "Previous page"}, {3021, "Next page"}, {3028, "Last page"}};
    for (const auto& arrow : arrows) {
        // The arrow buttons are found by their object name, which is their id written as a number.
        auto* button = preview.findChild<QAbstractButton*>(QString::number(arrow.id));
        ASSERT_NE(button, nullptr) << arrow.id;
        EXPECT_EQ(SpokenName(button).toStdString(), arrow.name);
    }
    // Closed before the printout, layout and printer it was built over go out of scope.
    preview.close();
}

TEST(DialogButtonTextsTest, TheNewFileButtonsSayWhatTheyDo) {
    ProgramSettings settings;
    DlgOrvCartellaScegliNuova dialog(nullptr, settings);
    dialog.show();
    const struct {
        int id;
        const char* text;
        const char* name;
    } cases[] = {{OrvDialogWindow::kIdOk, "&OK", "OK"},
                 {OrvDialogWindow::kIdCancel, "&Cancel", "Cancel"},
                 {OrvDialogWindow::kIdHelp, "&?", "Help"}};
    for (const auto& c : cases) {
        auto* button = qobject_cast<QPushButton*>(dialog.Item(c.id));
        ASSERT_NE(button, nullptr) << c.id;
        EXPECT_EQ(button->text().toStdString(), c.text);
        EXPECT_EQ(SpokenName(button).toStdString(), c.name);
    }
}

TEST(DialogButtonTextsTest, MnemonicMarksAreNotReadOut) {
    const struct {
        const char* caption;
        const char* spoken;
    } cases[] = {{"&OK", "OK"}, {"Save && close", "Save & close"}, {"A&pplication", "Application"},
                 {"End&", "End"}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(QtText::WithoutMnemonics(QString::fromUtf8(c.caption)).toStdString(), c.spoken) << c.caption;
}

} // namespace
