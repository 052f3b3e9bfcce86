// The new-file dialogs: the outline shows what the kind needs and refuses
// decimals past 6; the chooser picks the user's country, lists groups,
// applications and examples ending with the blank file, and closes on a
// double click; File > New... opens the new document in a window, and an
// example of the build's examples folder as an unnamed copy.
#include "AppWindowFixture.h"

#include "app/frame/DlgImpostazioniNuova.h"
#include "app/frame/DlgOrvCartellaScegliNuova.h"
#include "app/frame/QtPromptService.h"
#include "app/frame/TLComboBox.h"
#include "app/frame/TLEdit.h"
#include "app/frame/TLListBox.h"
#include "app/frame/TLPropertySheet.h"
#include "core/ContCampo.h"
#include "core/FileUtils.h"
#include "core/LangString.h"
#include "document/FileKinds.h"
#include "document/ODTabDati.h"
#include "document/RowRecord.h"
#include "grid/DocumentCommandTable.h"
#include "app/frame/QtDataWindow.h"
#include "tools/SampleDescription.h"

#include <QCheckBox>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace {

// Every cell and setting in these tests takes CStringW, so UTF-8 literals pass through Utf8ToText
// here.
CStringW W(const char* utf8) {
    return Utf8ToText(utf8);
}

// Collects field 1 of each row as UTF-8, in list order. The loop ends at the first index GetAt
// refuses, so an empty list gives an empty vector.
std::vector<std::string> Keys(const ListaContCampo& rows) {
    std::vector<std::string> keys;
    ContCampo row;
    for (int i = 0; rows.GetAt(i, row); ++i) {
        CStringW key;
        row.GetText(1, key);
        keys.push_back(TextToUtf8(key));
    }
    return keys;
}

// Each case builds a descriptor from the group, kind and variant of its triple. The languageOnly
// flag goes to the dialog's constructor as the third argument.
TEST(NewFileOutlineTest, WhatIsShownFollowsTheKind) {
    using D = DlgImpostazioniNuova;
    // The three shown flags are what the outline must make visible for that kind. Each flag is
    // checked on both the control and its label where a label exists.
    const struct {
        FileTypeTriple type;
        bool languageOnly;
        bool foreignShown;
        bool addressShown;
        bool decimalsShown;
    } cases[] = {
        {FileTypeTriple(100, 120, 100), false, true, true, true},   // multi-currency double entry
        {FileTypeTriple(100, 100, 100), false, false, true, true},  // double entry
        {FileTypeTriple(130, 100, 100), false, false, false, true}, // cash book
        {FileTypeTriple(100, 120, 100), true, false, true, false},
    };
    for (const auto& c : cases) {
        // The trace names the type text and the language-only flag, so a failing expectation says
        // which row of cases it came from.
        SCOPED_TRACE(TextToUtf8(c.type.ToText()) + (c.languageOnly ? " language only" : ""));
        NewFileDescriptor descriptor(c.type.GetGroup(), c.type.GetKind(), c.type.GetVariant());
        D dialog(nullptr, descriptor, c.languageOnly);
        dialog.show();
        EXPECT_EQ(dialog.Item(D::kControlCurrencyDecimals)->isVisible(), c.foreignShown);
        EXPECT_EQ(dialog.Item(D::kLabelCurrencyDecimals)->isVisible(), c.foreignShown);
        EXPECT_EQ(dialog.Item(D::kControlDecimals)->isVisible(), c.decimalsShown);
        EXPECT_EQ(dialog.Item(D::kLabelDecimals)->isVisible(), c.decimalsShown);
        EXPECT_EQ(dialog.Item(D::kControlAddress)->isVisible(), c.addressShown);
        // Cost centres and the second currency stay hidden for every kind listed. The language
        // control shows even in the language-only case.
        EXPECT_FALSE(dialog.Item(D::kControlCostCentres)->isVisible());
        EXPECT_FALSE(dialog.Item(D::kControlCurrency2)->isVisible());
        EXPECT_TRUE(dialog.Item(D::kControlLanguage)->isVisible());
    }
}

TEST(NewFileOutlineTest, RoundingRowsAndDecimalsCheck) {
    using D = DlgImpostazioniNuova;
    // With roundingType 0 the list holds keys "1","0" and index 1 is selected, which is the row
    // whose key equals roundingType. With 2 further down, the keys are "3","2","1","0" and index 1
    // is again the row keyed "2".
    NewFileDescriptor descriptor(100, 120, 100);
    descriptor.roundingType = 0;
    descriptor.language = 0;
    {
        D dialog(nullptr, descriptor);
        dialog.show();
        EXPECT_EQ(Keys(dialog.RoundingRows()), (std::vector<std::string>{"1", "0"}));
        auto* rounding = qobject_cast<TLComboBox*>(dialog.Item(D::kControlRounding));
        EXPECT_EQ(rounding->GetCurSel(), 1);
        // The shown text of the selected rounding row must equal language string 3625.
        EXPECT_EQ(TextToUtf8(rounding->GetText()), TextToUtf8(LoadLangString(3625)));
        // 0 selects the first row: the default language.
        auto* language = qobject_cast<TLComboBox*>(dialog.Item(D::kControlLanguage));
        EXPECT_EQ(language->GetCurSel(), 0);
        // Seven decimals is past the limit of 6, so OK leaves the dialog open and the descriptor
        // is not read back.
        qobject_cast<TLEdit*>(dialog.Item(D::kControlDecimals))->setText(QStringLiteral("7"));
        qobject_cast<QPushButton*>(dialog.Item(OrvDialogWindow::kIdOk))->click();
        EXPECT_TRUE(dialog.isVisible());
        qobject_cast<TLEdit*>(dialog.Item(D::kControlDecimals))->setText(QStringLiteral("0"));
        // Six is the highest currency-decimals value, so this time OK closes the dialog and writes
        // every field into descriptor.
        qobject_cast<TLEdit*>(dialog.Item(D::kControlCurrencyDecimals))->setText(QStringLiteral("6"));
        // Index 0 is the row keyed "1", so roundingType reads back as 1.
        rounding->SetCurSel(0);
        qobject_cast<QCheckBox*>(dialog.Item(D::kControlAddress))->setChecked(true);
        qobject_cast<QPushButton*>(dialog.Item(OrvDialogWindow::kIdOk))->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.descriptor.amountDecimals, 0);
        EXPECT_EQ(dialog.descriptor.currencyDecimals, 6);
        EXPECT_EQ(dialog.descriptor.roundingType, 1);
        EXPECT_TRUE(dialog.descriptor.withAddressColumns);
        EXPECT_EQ(dialog.descriptor.language, 0);
    }
    // The first dialog is gone with its scope. The same descriptor is reused, now asking for
    // rounding 2.
    descriptor.roundingType = 2;
    D dialog(nullptr, descriptor);
    dialog.show();
    EXPECT_EQ(Keys(dialog.RoundingRows()), (std::vector<std::string>{"3", "2", "1", "0"}));
    EXPECT_EQ(qobject_cast<TLComboBox*>(dialog.Item(D::kControlRounding))->GetCurSel(), 1);
}

class NewFileChooserTest : public AppWindowFixture {
protected:
    // Field 1 "COUNTRY" marks a country row, field 2 holds the code and field 3 the name "Land
    // <code>". The combo's text is later compared against field 3.
    static ListaContCampo Countries(std::initializer_list<const char*> codes) {
        ListaContCampo templates;
        for (const char* code : codes) {
            ContCampo row;
            row.SetText(1, W("COUNTRY"));
            row.SetText(2, W(code));
            row.SetText(3, W((std::string("Land ") + code).c_str()));
            templates.Add(row);
        }
        return templates;
    }

    // File > New in the window: in the chooser the double-entry group is
    // selected and choose picks the rest; every later dialog is answered
    // with OK. The classes of the dialogs seen, in order.
    std::vector<std::string> RunFileNew(const std::function<void(DlgOrvCartellaScegliNuova&)>& choose) {
        // A modal dialog runs its own event loop inside RunCommand, so only a timer firing every 5
        // ms can reach it.
        std::vector<std::string> seen;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // The "answered" property keeps a dialog that is still closing from being recorded and
            // clicked a second time on the next tick.
            if (!modal || modal->property("answered").toBool()) return;
            modal->setProperty("answered", true);
            seen.push_back(modal->metaObject()->className());
            if (auto* chooser = qobject_cast<DlgOrvCartellaScegliNuova*>(modal)) {
                ListaContCampo groups;
                ListFileKindGroups(groups);
                qobject_cast<TLListBox*>(chooser->Item(DlgOrvCartellaScegliNuova::kControlGroups))
                    ->SetCurSel(groups.FindRow(1, W("1")));
                choose(*chooser);
                qobject_cast<QPushButton*>(chooser->Item(OrvDialogWindow::kIdOk))->click();
            } else if (auto* outline = qobject_cast<DlgImpostazioniNuova*>(modal)) {
                qobject_cast<QPushButton*>(outline->Item(OrvDialogWindow::kIdOk))->click();
            } else if (auto* sheet = qobject_cast<TLPropertySheet*>(modal)) {
                sheet->Button(OrvDialogWindow::kIdOk)->click();
            } else {
                // A dialog of any other class is closed but still recorded in seen, so an
                // unexpected dialog shows up in the test's expectation.
                modal->close();
            }
        });
        poll.start();
        // RunCommand returns only after every dialog of the command has closed. Stopping the timer
        // afterwards keeps it from touching later tests.
        EXPECT_TRUE(Frame().RunCommand(ShBaseClient::kCmdNew));
        poll.stop();
        return seen;
    }
};

TEST_F(NewFileChooserTest, TheUsersCountryIsChosenAndKeptAlsoOnCancel) {
    const struct {
        const char* stored;
        int userLanguage;
        const char* chosen;
    } cases[] = {
        {"", 1031, "DE"},   // German (Germany): "DEU" gives DE
        {"", 2055, "DE"},   // German (Switzerland): "DES" gives DE as well
        {"ch", 1031, "CH"}, // a stored code wins, in any case
        {"XX", 1031, "AT"}, // unknown: the first row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " " + std::to_string(c.userLanguage));
        ProgramSettings settings;
        settings.CountryExamples = W(c.stored);
        // The dialog works on settings by reference. The check after Cancel reads the code it
        // wrote back there.
        DlgOrvCartellaScegliNuova dialog(nullptr, settings);
        dialog.templates = Countries({"DE", "AT", "CH"});
        // Templates and userLanguage are set before show(), and the combo is checked right after,
        // so the choice is already made when the dialog appears.
        dialog.userLanguage = c.userLanguage;
        dialog.show();
        auto* combo = qobject_cast<TLComboBox*>(dialog.Item(DlgOrvCartellaScegliNuova::kControlCountries));
        EXPECT_EQ(TextToUtf8(combo->GetText()), std::string("Land ") + c.chosen);
        qobject_cast<QPushButton*>(dialog.Item(OrvDialogWindow::kIdCancel))->click();
        // Even after Cancel, settings hold the chosen code, upper-cased: a stored "ch" comes back
        // as "CH".
        EXPECT_EQ(TextToUtf8(settings.CountryExamples), c.chosen);
    }
}

TEST_F(NewFileChooserTest, MalformedTemplateRowsAreHarmless) {
    ProgramSettings settings;
    DlgOrvCartellaScegliNuova dialog(nullptr, settings);
    // A country without code or name, a template without group, kind or file.
    ContCampo country;
    country.SetText(1, W("country"));
    dialog.templates.Add(country);
    ContCampo broken;
    broken.SetText(1, W("abc"));
    broken.SetText(4, W("No kind"));
    dialog.templates.Add(broken);
    // A row with no field set at all is added as well.
    dialog.templates.Add(ContCampo());
    dialog.userLanguage = 1031;
    dialog.show();
    auto* examples = qobject_cast<TLListBox*>(dialog.Item(DlgOrvCartellaScegliNuova::kControlExamples));
    // Whatever the malformed rows do, the blank-file entry, string 3359, must still be listed and
    // come last.
    ASSERT_GE(examples->count(), 1);
    EXPECT_EQ(TextToUtf8(examples->GetItemString(examples->count() - 1)), TextToUtf8(LoadLangString(3359)));
    qobject_cast<QPushButton*>(dialog.Item(OrvDialogWindow::kIdOk))->click();
    // OK is still accepted with nothing but broken rows in the templates.
    EXPECT_EQ(dialog.result(), OrvDialogWindow::kIdOk);
}

TEST_F(NewFileChooserTest, ListsFollowTheSelectionAndADoubleClickCloses) {
    ProgramSettings settings;
    DlgOrvCartellaScegliNuova dialog(nullptr, settings);
    dialog.templates = Countries({"CH"});
    ContCampo example;
    // Fields 4 and 5 give the listed title and the path GetExampleName returns. Field 6 "CH"
    // matches the only country, and fields 1 and 2 tie the row to the 100.100.100 application
    // checked below.
    for (const auto& [key, value] : std::vector<std::pair<int, const char*>>{
             {1, "100"}, {2, "100"}, {4, "Company"}, {5, "/examples/company.qv2"}, {6, "CH"}})
        example.SetText(key, W(value));
    dialog.templates.Add(example);
    dialog.show();
    auto* groups = qobject_cast<TLListBox*>(dialog.Item(DlgOrvCartellaScegliNuova::kControlGroups));
    auto* applications =
        qobject_cast<TLListBox*>(dialog.Item(DlgOrvCartellaScegliNuova::kControlApplications));
    auto* examples = qobject_cast<TLListBox*>(dialog.Item(DlgOrvCartellaScegliNuova::kControlExamples));
    ListaContCampo expected;
    ListFileKindGroups(expected);
    // One list row per group that ListFileKindGroups gives, with the first one selected before any
    // click.
    ASSERT_EQ(groups->count(), expected.GetCount());
    EXPECT_EQ(groups->GetCurSel(), 0);
    // The double-entry group: its first application and examples.
    const int doubleEntry = expected.FindRow(1, W("1"));
    ASSERT_GE(doubleEntry, 0);
    groups->SetCurSel(doubleEntry);
    EXPECT_EQ(applications->GetCurSel(), 0);
    // Choosing a group selects its first application, here type 100.100.100.
    EXPECT_EQ(TextToUtf8(dialog.GetFileType().ToText()), TextToUtf8(FileTypeTriple(100, 100, 100).ToText()));
    // The example comes first and the blank file at index 1. The example is preselected, so
    // GetExampleName already returns its path.
    ASSERT_EQ(examples->count(), 2);
    EXPECT_EQ(TextToUtf8(examples->GetItemString(1)), TextToUtf8(LoadLangString(3359)));
    EXPECT_EQ(TextToUtf8(dialog.GetExampleName()), "/examples/company.qv2");
    // The second application has no example: the blank file only.
    QListWidgetItem* second = applications->item(1);
    ASSERT_NE(second, nullptr);
    // Pending layout must run first, or visualItemRect can be empty and the click would land
    // nowhere.
    QApplication::processEvents();
    const QRect place = applications->visualItemRect(second);
    ASSERT_TRUE(place.isValid());
    // A real mouse click goes through the same selection path a user takes, rather than SetCurSel.
    QTest::mouseClick(applications->viewport(), Qt::LeftButton, {}, place.center());
    EXPECT_EQ(applications->GetCurSel(), 1);
    EXPECT_EQ(examples->count(), 1);
    QTest::mouseDClick(applications->viewport(), Qt::LeftButton, {}, place.center());
    // A double click ends with the button let go; without it the button stays
    // down for every later test in this process.
    QTest::mouseRelease(applications->viewport(), Qt::LeftButton, {}, place.center());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), OrvDialogWindow::kIdOk);
    // The double click closes with OK on the second application, 100.110.100. With only the blank
    // file listed, no example name is set.
    EXPECT_EQ(TextToUtf8(dialog.GetFileType().ToText()), TextToUtf8(FileTypeTriple(100, 110, 100).ToText()));
    EXPECT_FALSE(dialog.GetExampleName().HasText());
}

TEST_F(NewFileChooserTest, FileNewOpensABlankDoubleEntryFileInAWindow) {
    Start();
    ASSERT_TRUE(Frame().QueryCommand(ShBaseClient::kCmdNew).enabled);
    // The real prompt service lets the chooser and the later dialogs actually show. prompts_ is
    // restored before any ASSERT can leave the test early.
    QtPromptService dialogs;
    SetPromptService(&dialogs);
    const std::vector<std::string> seen = RunFileNew([](DlgOrvCartellaScegliNuova& chooser) {
        // The blank file, which ends the list after the examples.
        auto* examples = qobject_cast<TLListBox*>(chooser.Item(DlgOrvCartellaScegliNuova::kControlExamples));
        // The last entry is selected on purpose, since the examples come before it.
        examples->SetCurSel(examples->count() - 1);
    });
    SetPromptService(&prompts_);
    // A blank file goes through the chooser, then the outline, then the property sheet, in that
    // order.
    EXPECT_EQ(seen, (std::vector<std::string>{"DlgOrvCartellaScegliNuova", "DlgImpostazioniNuova",
                                              "TLPropertySheet"}));
    QMdiSubWindow* child = Client().activeSubWindow();
    ASSERT_NE(child, nullptr);
    const std::string title = child->windowTitle().toStdString();
    const std::string kindName = TextToUtf8(GetFileKindName(FileTypeTriple(100, 100, 100), 0));
    // The window title holds the kind's name for language 0, followed by " - ".
    EXPECT_NE(title.find(kindName + " - "), std::string::npos) << title;
}

// The whole file is read as raw bytes. A missing file gives an empty string, which is why the test
// asserts the example is not empty.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The Account column of a document's Accounts table, row by row.
std::vector<std::string> AccountColumn(OrvCartella& document) {
    std::vector<std::string> accounts;
    OrvDataUnit* unit = document.FindUnitByXmlName(W("Accounts"), true);
    // IsTable is checked before the static_cast, so only a table unit is treated as ODTabDati.
    auto* table = unit && unit->IsTable() ? static_cast<ODTabDati*>(unit) : nullptr;
    int column = 0;
    if (!table || !table->GetBaseColumns().FindColumnById(W("Account"), column, true)) return accounts;
    for (int i = 0; i < table->GetRowCount(); ++i) {
        CStringW text;
        if (const RowRecord* row = table->GetRows().RowAt(i)) row->GetCellText(column, text);
        accounts.push_back(TextToUtf8(text));
    }
    return accounts;
}

// The window's dialogs, with the file dialog of a save answered by a path
// of the test and remembered.
class ExamplePrompts : public QtPromptService {
public:
    std::string saveAs;
    std::vector<std::string> asked;

protected:
    // Every request is recorded as "save" or "open". Open requests, and saves while saveAs is
    // empty, answer as cancelled.
    bool DoChooseFile(const FileChoice& request, CStringW& path) override {
        asked.push_back(request.save ? "save" : "open");
        if (!request.save || saveAs.empty()) return false;
        path = Utf8ToText(saveAs);
        return true;
    }
};

TEST_F(NewFileChooserTest, AnExampleOpensAsAnUnnamedCopyAndTheExampleStaysAsItWas) {
    Start();
    // ORV_EXAMPLES comes from the build. The program folder is compared with a trailing slash
    // added.
    const std::string examples = std::string(ORV_EXAMPLES) + "/";
    ASSERT_EQ(TextToUtf8(Pr2App::GetProgramFolder(Pr2App::kFolderExamples)), examples);
    const std::string example = examples + "company.qv2";
    // The bytes are taken before anything runs, so the end of the test can prove the example was
    // never written.
    const std::string before = FileBytes(example);
    ASSERT_FALSE(before.empty());

    ExamplePrompts dialogs;
    // The save dialog answers with a path in the test's own folder.
    dialogs.saveAs = (folder_ / "mine.qv2").string();
    SetPromptService(&dialogs);
    // What the chooser lists for each application of the double-entry group.
    std::map<std::string, std::vector<std::string>> listed;
    // Every application of the group is visited to record what it lists. Then application 1 and
    // its entry 0 are chosen, the VAT company example listed under "100.110.100".
    const std::vector<std::string> seen = RunFileNew([&](DlgOrvCartellaScegliNuova& chooser) {
        auto* applications = qobject_cast<TLListBox*>(chooser.Item(DlgOrvCartellaScegliNuova::kControlApplications));
        auto* list = qobject_cast<TLListBox*>(chooser.Item(DlgOrvCartellaScegliNuova::kControlExamples));
        for (int a = 0; a < applications->count(); ++a) {
            applications->SetCurSel(a);
            // The key is the type's text, for example "100.110.100".
            std::vector<std::string>& titles = listed[TextToUtf8(chooser.GetFileType().ToText())];
            for (int e = 0; e < list->count(); ++e)
                titles.push_back(TextToUtf8(list->GetItemString(e)));
        }
        applications->SetCurSel(1);
        list->SetCurSel(0);
    });

    const std::string blank = TextToUtf8(LoadLangString(kBlankFileTemplateText));
    EXPECT_EQ(listed["100.100.100"],
              (std::vector<std::string>{"Chart of accounts with groups, no transactions (CHF)", blank}));
    EXPECT_EQ(listed["100.110.100"],
              (std::vector<std::string>{"Company with VAT/Sales tax, transactions of 2024 (CHF)", blank}));
    // An example needs no outline: the chooser, then the file's properties.
    EXPECT_EQ(seen, (std::vector<std::string>{"DlgOrvCartellaScegliNuova", "TLPropertySheet"}));

    QtDataWindow* window = Client().GetActiveDataWindow();
    ASSERT_NE(window, nullptr);
    OrvCartella* document = window->GetDocument();
    ASSERT_NE(document, nullptr);
    // An example opens as a copy with no file name, and the title does not carry the example's
    // name.
    EXPECT_FALSE(document->GetFileName().HasText()) << TextToUtf8(document->GetFileName());
    const std::string title = Client().activeSubWindow()->windowTitle().toStdString();
    EXPECT_EQ(title.find("company"), std::string::npos) << title;
    // The chart is the one the example was made from.
    SampleDescription description;
    // The sample description the example was built from is built again here, so its chart can be
    // compared account by account.
    ASSERT_TRUE(description.ReadFile(std::string(ORV_SOURCE_DIR) + "/samples/company.sample"));
    std::unique_ptr<OrvCartella> made = description.Build(0);
    ASSERT_NE(made, nullptr);
    const std::vector<std::string> chart = AccountColumn(*made);
    // More than 30 accounts make the equal charts a real comparison rather than two empty lists.
    ASSERT_GT(chart.size(), 30u);
    EXPECT_EQ(AccountColumn(*document), chart);

    // Saving asks for a name and writes there; the example is left alone.
    document->SetModified(true);
    // The copy has no file name, so saving asks exactly once through DoChooseFile. It writes to
    // saveAs and takes that as the document's name.
    EXPECT_TRUE(Client().RouteCommand(DocumentCommandTable::kCmdSave));
    EXPECT_EQ(dialogs.asked, std::vector<std::string>{"save"});
    EXPECT_EQ(TextToUtf8(document->GetFileName()), dialogs.saveAs);
    EXPECT_TRUE(std::filesystem::exists(dialogs.saveAs));
    // The example's bytes are unchanged after the save.
    EXPECT_EQ(FileBytes(example), before);
    SetPromptService(&prompts_);
}

} // namespace
