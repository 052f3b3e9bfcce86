// The rows-text export (4037) and import (4038) dialogs as Qt forms: what
// they show, which controls are enabled, and that OK gives back the edited
// record while Cancel leaves the one given.
#include "WindowCommandFixture.h"

#include "app/frame/DlgDatiTabExport.h"
#include "app/frame/DlgDatiTabImport.h"
#include "app/frame/TLComboBox.h"
#include "app/frame/TLEdit.h"
#include "document/DefStrutDatiExport.h"
#include "document/PromptService.h"
#include "services/MessageWindow.h"
#include "services/MsgMgr.h"

#include <QCheckBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Looks the item up by id and casts it with qobject_cast, which yields null when the id is missing
// or the widget is of another class; the failure is recorded with the id and the test goes on with
// the pointer.
template <class T> T* Control(OrvDialogWindow& dialog, int id) {
    T* control = qobject_cast<T*>(dialog.Item(id));
    EXPECT_NE(control, nullptr) << id;
    return control;
}

// Turns the dialog's text into std::u16string so EXPECT_EQ can compare it with u"" literals and
// print both sides when they differ.
std::u16string S(const CStringW& text) {
    return std::u16string(text.Characters());
}

// The chooser behind Browse is asked through a scripted prompt service.
class RowsTextDialogsTest : public AskablePrompts {};

} // namespace

TEST_F(RowsTextDialogsTest, ExportShowsTheRecordAndOkStoresTheControls) {
    DefStrutDatiExport options;
    options.fileName = CStringW(u"old.csv");
    options.format = DefStrutDatiExport::kFormatCsv;
    DlgDatiTabExport dialog(nullptr, nullptr, options);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QString("Export rows to txt"));
    auto* format = Control<TLComboBox>(dialog, DlgDatiTabExport::kControlFormat);
    ASSERT_EQ(format->count(), 3);
    EXPECT_EQ(format->itemText(0), QString("Text [*.TXT]"));
    EXPECT_EQ(format->itemText(1), QString("ASCII format [*.TXT]"));
    EXPECT_EQ(format->itemText(2), QString("CSV"));
    // kFormatCsv selects the third entry, because the combo lists Text, ASCII and CSV in that
    // order.
    EXPECT_EQ(format->GetCurSel(), 2);
    auto* name = Control<TLEdit>(dialog, DlgDatiTabExport::kControlFileName);
    EXPECT_EQ(S(name->GetText()), u"old.csv");
    // Off at opening: it cannot be set.
    auto* selected = Control<QCheckBox>(dialog, DlgDatiTabExport::kControlSelectedRows);
    EXPECT_FALSE(selected->isChecked());
    EXPECT_FALSE(selected->isEnabled());
    auto* visible = Control<QCheckBox>(dialog, DlgDatiTabExport::kControlVisibleColumns);
    EXPECT_TRUE(visible->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(dialog, DlgDatiTabExport::kControlHeader)->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(dialog, DlgDatiTabExport::kControlUtf8)->isChecked());

    // Browse: the chooser's name without extension gets ".txt".
    prompts.ScriptFile(CStringW(u"/data/rows"));
    // The click uses the file answer scripted just above.
    Control<QPushButton>(dialog, DlgDatiTabExport::kControlBrowse)->click();
    EXPECT_EQ(S(name->GetText()), u"/data/rows.txt");
    // Exactly one file question: a single Browse click asks the chooser once.
    ASSERT_EQ(prompts.CountAsked(PromptService::Kind::kFile), 1);

    // Index 1 is the ASCII entry, which OK stores as kFormatAscii.
    format->setCurrentIndex(1);
    // Visible columns and UTF-8 both open checked, so one click turns each off; the header box is
    // left alone and stays on in the record.
    visible->click();
    Control<QCheckBox>(dialog, DlgDatiTabExport::kControlUtf8)->click();
    // OK copies the controls into the record that GetOptions returns, and result() reports the id
    // of the button that closed the dialog.
    Control<QPushButton>(dialog, OrvDialogWindow::kIdOk)->click();
    EXPECT_EQ(dialog.result(), OrvDialogWindow::kIdOk);
    const DefStrutDatiExport& out = dialog.GetOptions();
    EXPECT_EQ(S(out.fileName), u"/data/rows.txt");
    EXPECT_EQ(out.format, DefStrutDatiExport::kFormatAscii);
    EXPECT_FALSE(out.visibleColumnsOnly);
    EXPECT_FALSE(out.utf8);
    EXPECT_TRUE(out.columnHeader);
    // Still off, because the box stayed disabled and was never clicked.
    EXPECT_FALSE(out.selectedRowsOnly);
}

TEST_F(RowsTextDialogsTest, ExportOffersSelectedRowsWhenOnAndCancelKeepsTheRecord) {
    DefStrutDatiExport options;
    options.selectedRowsOnly = true;
    // kFormatNone has no entry of its own, so the combo falls back to index 0.
    options.format = DefStrutDatiExport::kFormatNone;
    DlgDatiTabExport dialog(nullptr, nullptr, options);
    dialog.show();
    // No format chosen yet: the first entry.
    EXPECT_EQ(Control<TLComboBox>(dialog, DlgDatiTabExport::kControlFormat)->GetCurSel(), 0);
    auto* selected = Control<QCheckBox>(dialog, DlgDatiTabExport::kControlSelectedRows);
    EXPECT_TRUE(selected->isEnabled());
    EXPECT_TRUE(selected->isChecked());
    // These edits exist only to be thrown away by Cancel.
    selected->click();
    Control<TLEdit>(dialog, DlgDatiTabExport::kControlFileName)->SetText(CStringW(u"typed"));
    // After Cancel, GetOptions gives back the record as it was passed in: selectedRowsOnly is
    // still true despite the click, and the typed name is dropped because the record never had
    // one.
    Control<QPushButton>(dialog, OrvDialogWindow::kIdCancel)->click();
    EXPECT_EQ(dialog.result(), OrvDialogWindow::kIdCancel);
    EXPECT_TRUE(dialog.GetOptions().selectedRowsOnly);
    EXPECT_FALSE(dialog.GetOptions().fileName.HasText());
}

TEST_F(RowsTextDialogsTest, ImportDisablesTheFileControlsWhileTheClipboardBoxIsOn) {
    DefStrutDatiExport options;
    options.fileName = CStringW(u"/data/in.txt");
    options.importFromClipboard = true;
    DlgDatiTabImport dialog(nullptr, nullptr, options);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QString("Import rows"));
    auto* clipboard = Control<QCheckBox>(dialog, DlgDatiTabImport::kControlClipboard);
    EXPECT_TRUE(clipboard->isChecked());
    // The file name, Browse and UTF-8 controls belong to reading a file, so the clipboard box
    // turns all three off together.
    const int fileControls[] = {DlgDatiTabImport::kControlFileName, DlgDatiTabImport::kControlBrowse,
                                DlgDatiTabImport::kControlUtf8};
    for (int id : fileControls)
        EXPECT_FALSE(dialog.Item(id)->isEnabled()) << id;
    // Unchecking the clipboard box enables all three again.
    clipboard->click();
    for (int id : fileControls)
        EXPECT_TRUE(dialog.Item(id)->isEnabled()) << id;

    // Browse opens an existing file and takes its path as chosen.
    prompts.ScriptFile(CStringW(u"/data/other"));
    // Unlike export, the chosen path is taken without adding an extension.
    Control<QPushButton>(dialog, DlgDatiTabImport::kControlBrowse)->click();
    EXPECT_EQ(S(Control<TLEdit>(dialog, DlgDatiTabImport::kControlFileName)->GetText()), u"/data/other");

    // Checking the clipboard box again disables the file controls, but the chosen name stays in
    // the edit and OK still stores it.
    clipboard->click();
    for (int id : fileControls)
        EXPECT_FALSE(dialog.Item(id)->isEnabled()) << id;
    // Autocomplete opens unchecked and the header box opens checked, so one click on each stores
    // autocomplete on and the column header off.
    Control<QCheckBox>(dialog, DlgDatiTabImport::kControlAutocomplete)->click();
    Control<QCheckBox>(dialog, DlgDatiTabImport::kControlHeader)->click();
    Control<QPushButton>(dialog, OrvDialogWindow::kIdOk)->click();
    EXPECT_EQ(dialog.result(), OrvDialogWindow::kIdOk);
    const DefStrutDatiExport& out = dialog.GetOptions();
    EXPECT_TRUE(out.importFromClipboard);
    EXPECT_TRUE(out.autocomplete);
    EXPECT_FALSE(out.columnHeader);
    EXPECT_EQ(S(out.fileName), u"/data/other");
    // The import stores the text format even though the test never chose one.
    EXPECT_EQ(out.format, DefStrutDatiExport::kFormatText);
}
