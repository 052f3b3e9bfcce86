// Every dialog of the program, shown offscreen: no push button is without a
// caption or a name that assistive tools read out. The list of dialogs is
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
#include "app/frame/QtText.h"
#include "app/frame/TLPropertySheet.h"
#include "app/frame/TPrinterAbortDlgN.h"
#include "app/frame/VatReportSheet.h"
#include "reports/StampaEtichetteSheet.h"
#include "reports/StruStampaEtichette.h"
#include "core/ContCampo.h"
#include "core/ExtractionCondition.h"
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

#include <QAccessible>
#include <QApplication>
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

CStringW W(const char* utf8) {
    return Utf8ToText(utf8);
}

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
    MessageRecord message{nullptr, 4, 0, W("Rent"), W("Amount missing"), 0};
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
    PP_DatiBase_ContBase_Base accountingPage{accounting, baseData, accountingProperties};
    PP_DatiBase_ContBase_Opzioni optionsPage{accounting, baseData, accountingProperties};
    PP_DatiBase_ContBase_Address addressPage{accounting, accountingProperties};
    PP_DatiBase_Doppia_Multi foreignCurrencyPage{accounting, accountingProperties};
    PP_DatiBase_Cassa_Multi currency2Page{accounting, accountingProperties};
    PP_DatiBase_ContBase_Iva vatPage{accounting, accountingProperties};
    SchedaConto_Parametri cardOptions;
    PP_SchedaConto_Base accountsPage{cardOptions};
    PP_SchedaConto_Opzioni cardOptionsPage{cardOptions};
    PP_SelezionaDaLista listPage;
    DatiSelezionaPeriodo period;
    StruStampaEtichette labelLayout;
    StampaEtichetteSheet labelSheet{columns, labelLayout};
};

struct DialogMaker {
    // The classes of the window sources the dialog shows.
    std::vector<std::string> classes;
    std::function<std::unique_ptr<QDialog>(DialogData&)> make;
};

template <class Page, class... Args> std::unique_ptr<QDialog> SheetWith(Args&... args) {
    auto sheet = std::make_unique<TLPropertySheet>(nullptr, W("Properties"));
    new Page(sheet.get(), args...);
    return sheet;
}

const std::vector<DialogMaker>& Dialogs() {
    static const std::vector<DialogMaker> makers = {
        {{"DlgAboutApplication"}, [](DialogData&) { return std::make_unique<DlgAboutApplication>(nullptr, false); }},
        {{"DlgAboutTxt"}, [](DialogData&) { return std::make_unique<DlgAboutTxt>(nullptr, W("About")); }},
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
             return std::unique_ptr<QDialog>(std::move(sheet));
         }},
        {{"DlgBloccaRegistrazioni_Base", "DlgBloccaRegistrazioni_Info"},
         [](DialogData& d) {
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
             d.accountingExport.SetupWindow();
             return std::make_unique<Dlg_EsportaFile>(nullptr, d.accountingExport);
         }},
        {{"DlgCD_Prospetto"},
         [](DialogData& d) { return std::make_unique<DlgCD_Prospetto>(nullptr, d.reportItems); }},
        {{"DlgCD_RiprendiCassa"},
         [](DialogData& d) { return std::make_unique<DlgCD_RiprendiCassa>(nullptr, d.accounting, d.importCashBook); }},
        {{"DlgCD_RiportaSaldi"},
         [](DialogData& d) {
             return std::make_unique<DlgCD_RiportaSaldi>(nullptr, d.accounting, d.carryForward, W("-200.00"));
         }},
        {{"Dlg_AggiornaSaldiApertura"},
         [](DialogData&) { return std::make_unique<Dlg_AggiornaSaldiApertura>(nullptr, nullptr, W("2024.qv2")); }},
        {{"LabelSheetDialog", "LabelPageForm"},
         [](DialogData& d) { return std::make_unique<LabelSheetDialog>(nullptr, d.labelSheet); }},
    };
    return makers;
}

// The classes of the window sources that are dialogs or pages of one: derived,
// directly or not, from QDialog, TLPropertyPage or a page form of a sheet.
std::set<std::string> DialogClassesOfTheSources() {
    const std::regex declaration(R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+(\w+))");
    std::map<std::string, std::string> baseOf;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(ORV_SOURCE_DIR) + "/app/frame")) {
        if (entry.path().extension() != ".h") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (auto it = std::sregex_iterator(source.begin(), source.end(), declaration); it != std::sregex_iterator();
             ++it)
            baseOf[(*it)[1]] = (*it)[2];
    }
    std::set<std::string> dialogs;
    for (const auto& [name, base] : baseOf) {
        std::string up = base;
        for (int depth = 0; depth < 10 && baseOf.count(up); ++depth)
            up = baseOf[up];
        const bool isPageForm = name.size() > 8 && name.compare(name.size() - 8, 8, "PageForm") == 0;
        if (up == "QDialog" || up == "TLPropertyPage" || (up == "QWidget" && isPageForm)) dialogs.insert(name);
    }
    dialogs.erase("OrvDialogWindow");
    dialogs.erase("TLPropertyPage");
    return dialogs;
}

TEST(DialogButtonTextsTest, EveryDialogOfTheWindowIsWalked) {
    std::set<std::string> walked;
    for (const DialogMaker& maker : Dialogs())
        walked.insert(maker.classes.begin(), maker.classes.end());
    const std::set<std::string> found = DialogClassesOfTheSources();
    ASSERT_GT(found.size(), 20u);
    for (const std::string& name : found)
        EXPECT_TRUE(walked.count(name)) << name << " is a dialog the walk does not show";
}

TEST(DialogButtonTextsTest, NoPushButtonIsWithoutTextOrName) {
    DialogData data;
    std::set<std::string> faults;
    std::set<QPushButton*> checked;
    for (const DialogMaker& maker : Dialogs()) {
        std::unique_ptr<QDialog> dialog = maker.make(data);
        ASSERT_NE(dialog, nullptr) << maker.classes.front();
        dialog->show();
        QApplication::processEvents();
        // What the user sees: the buttons shown, on every page of a sheet.
        auto check = [&] {
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                if (!button->isVisibleTo(dialog.get())) continue;
                checked.insert(button);
                const std::string where = maker.classes.front() + " button " + button->objectName().toStdString();
                if (QtText::WithoutMnemonics(button->text()).trimmed().isEmpty()) faults.insert(where + " has no text");
                QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(button);
                if (!spoken || spoken->text(QAccessible::Name).trimmed().isEmpty())
                    faults.insert(where + " has no accessible name");
            }
        };
        if (auto* sheet = qobject_cast<TLPropertySheet*>(dialog.get())) {
            for (int page = 0; page < sheet->GetPageCount(); ++page) {
                sheet->SetActivePage(page);
                QApplication::processEvents();
                check();
            }
        } else if (auto* vat = qobject_cast<VatReportSheet*>(dialog.get())) {
            for (int tab = 0; tab < vat->Tabs()->count(); ++tab) {
                vat->Tabs()->setCurrentIndex(tab);
                QApplication::processEvents();
                check();
            }
        } else {
            check();
        }
        dialog->hide();
    }
    EXPECT_GT(checked.size(), 60u);
    EXPECT_EQ(faults, std::set<std::string>());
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
        EXPECT_EQ(button->accessibleName().toStdString(), c.name);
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
