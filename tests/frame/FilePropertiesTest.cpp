// The file-properties sheet: the password page's cases, the free-texts
// page's buttons and storing, a language without module offered, and the
// whole sheet through File > Properties as one undo step.
#include "AppWindowFixture.h"

#include "accounting/PP_DatiBase_ContBase_Base.h"
#include "app/frame/PP_ChiaveTesto.h"
#include "app/frame/PP_DatiBase_Base.h"
#include "app/frame/PP_DatiBase_Password.h"
#include "app/frame/PP_DatiBase_Varia.h"
#include "app/frame/TLComboBox.h"
#include "app/frame/TLEdit.h"
#include "app/frame/TLListBox.h"
#include "app/frame/TLPropertySheet.h"
#include "core/ContCampo.h"
#include "core/LangString.h"
#include "core/LanguageModules.h"
#include "document/DocumentBaseData.h"
#include "document/OperazioneUndo.h"
#include "document/StoriaUndo.h"
#include "grid/DocumentCommandTable.h"
#include "services/MsgMgr.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// Turns a UTF-8 literal into the CStringW that the document and dialog calls expect.
CStringW W(const char* utf8) {
    return Utf8ToText(utf8);
}

// Reads the text that a ContCampo holds under a key and returns it as UTF-8, so it can be compared
// with plain literals.
std::string Text(const ContCampo& bag, int key) {
    CStringW text;
    bag.GetText(key, text);
    return TextToUtf8(text);
}

// Finds a page control by its object name, which is the control id written in decimal; findChild
// returns null when no child has that name.
template <typename T> T* Control(QWidget& page, int id) {
    return page.findChild<T*>(QString::number(id));
}

class FilePropertiesTest : public AppWindowFixture {};

// Each row gives the stored password, the three typed fields, the message that OK must raise, and
// a password that must open the file afterwards. Rows in order: a first password is set; a wrong
// old one raises 3064; a new one and a confirmation that differ raise 3066; typing nothing keeps
// the password; the right old one with an empty new one removes it. The mixed-case checks show
// that CheckPassword ignores case.
TEST_F(FilePropertiesTest, PasswordCases) {
    Start();
    const struct {
        const char* stored; // "" none
        const char* old;
        const char* typedNew;
        const char* confirm;
        int message;           // 0: the sheet closes
        const char* opensWith; // "": no password afterwards
    } cases[] = {
        {"", "", "geheim", "geheim", 0, "GeHeIm"},
        {"Sesam", "wrong", "x", "x", 3064, "sesam"},
        {"Sesam", "sesam", "neu", "alt", 3066, "SESAM"},
        {"Sesam", "", "", "", 0, "sEsAm"},
        {"Sesam", "SESAM", "", "", 0, ""},
        // A file without password has no old one to give.
        {"", "something", "", "", 3064, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + "/" + c.old + "/" + c.typedNew + "/" + c.confirm);
        // Empties the message manager so that CountMessages and the scan below see only this row's
        // messages.
        GetMsgMgr()->Clear(true);
        DocumentBaseData data;
        data.SetPassword(W(c.stored));
        TLPropertySheet sheet(nullptr, W("Properties"));
        // The page is created with new and handed to the sheet as its parent; it is not deleted
        // here.
        new PP_DatiBase_Password(&sheet, data);
        sheet.show();
        TLPropertyPage* page = sheet.GetPage(0);
        Control<TLEdit>(*page, PP_DatiBase_Password::kControlOld)->setText(QString::fromUtf8(c.old));
        Control<TLEdit>(*page, PP_DatiBase_Password::kControlNew)->setText(QString::fromUtf8(c.typedNew));
        Control<TLEdit>(*page, PP_DatiBase_Password::kControlConfirm)->setText(QString::fromUtf8(c.confirm));
        // Acts as a press of OK. A failed check keeps the sheet open, which is why visibility
        // shows whether a message was expected.
        sheet.Cmd200(OrvDialogWindow::kIdOk);
        EXPECT_EQ(sheet.isVisible(), c.message != 0);
        EXPECT_EQ(CountMessages(3064), c.message == 3064 ? 1 : 0);
        EXPECT_EQ(CountMessages(3066), c.message == 3066 ? 1 : 0);
        if (*c.opensWith) {
            ASSERT_TRUE(data.HasPassword());
            // The stored PW must be in protected form, not the typed text; the check below also
            // makes sure the upper-cased typed word is not in it.
            EXPECT_TRUE(DocumentBaseData::IsProtectedForm(data.PW));
            EXPECT_TRUE(data.CheckPassword(W(c.opensWith)));
            EXPECT_FALSE(data.CheckPassword(W("other")));
            // The typed text never stands in the record.
            EXPECT_EQ(TextToUtf8(data.PW).find("GEHEIM"), std::string::npos);
        } else {
            EXPECT_FALSE(data.HasPassword());
        }
        // The typed texts appear in no message.
        for (int i = 0; i < GetMsgMgr()->GetCount(); ++i) {
            const std::string shown = TextToUtf8(GetMsgMgr()->GetMessage(i)->text);
            for (const char* typed : {c.old, c.typedNew, c.confirm}) {
                if (*typed) {
                    EXPECT_EQ(shown.find(typed), std::string::npos) << shown;
                }
            }
        }
    }
}

// A wrong old password also blocks leaving the page. Once the field is emptied again, the same
// switch succeeds.
TEST_F(FilePropertiesTest, AFailingPasswordKeepsItsPageCurrent) {
    Start();
    DocumentBaseData data;
    data.SetPassword(W("Sesam"));
    TLPropertySheet sheet(nullptr, W("Properties"));
    new PP_DatiBase_Password(&sheet, data);
    new PP_DatiBase_Base(&sheet, data);
    sheet.show();
    Control<TLEdit>(*sheet.GetPage(0), PP_DatiBase_Password::kControlOld)->setText(QStringLiteral("nope"));
    EXPECT_FALSE(sheet.SetActivePage(1));
    EXPECT_EQ(sheet.GetCurrentIndex(), 0);
    Control<TLEdit>(*sheet.GetPage(0), PP_DatiBase_Password::kControlOld)->setText(QString());
    EXPECT_TRUE(sheet.SetActivePage(1));
}

// Fixture with two stored pairs, A=1 and B=2, under keys 1 and 2 of the separate key and value
// bags, shown on a single PP_ChiaveTesto page.
class TextsPageTest : public FilePropertiesTest {
protected:
    void SetUp() override {
        FilePropertiesTest::SetUp();
        keys_.SetText(1, W("A"));
        keys_.SetText(2, W("B"));
        values_.SetText(1, W("1"));
        values_.SetText(2, W("2"));
        // The sheet is kept in a unique_ptr so that it lives as long as the fixture. The page is
        // created with new, with the sheet as its parent.
        sheet_ = std::make_unique<TLPropertySheet>(nullptr, W("Properties"));
        page_ = new PP_ChiaveTesto(sheet_.get(), keys_, values_);
        // Set before show, so the page opens with the key field editable.
        page_->keysEditable = true;
        sheet_->show();
    }
    // Sets both edits directly. The tests expect the button states to follow these text changes
    // with no click.
    void Type(const char* key, const char* value) {
        Control<TLEdit>(*page_, PP_ChiaveTesto::kControlKey)->setText(QString::fromUtf8(key));
        Control<TLEdit>(*page_, PP_ChiaveTesto::kControlValue)->setText(QString::fromUtf8(value));
    }
    QPushButton* Button(int id) { return Control<QPushButton>(*page_, id); }
    TLListBox* List() { return Control<TLListBox>(*page_, PP_ChiaveTesto::kControlList); }

    ContCampo keys_;
    ContCampo values_;
    std::unique_ptr<TLPropertySheet> sheet_;
    PP_ChiaveTesto* page_ = nullptr;
};

// Rows: an existing pair as typed enables only Remove; an existing key with a new value enables
// only Modify; a new key enables only Add; an empty key enables nothing. "a" enables Add next to
// "A", so keys are compared with case. A key holding a tab enables nothing.
TEST_F(TextsPageTest, ExactlyOneButtonFitsWhatIsTyped) {
    const struct {
        const char* key;
        const char* value;
        bool add, modify, remove;
    } cases[] = {
        {"A", "1", false, false, true},
        {"A", "9", false, true, false},
        {"C", "x", true, false, false},
        {"", "x", false, false, false},
        {"a", "1", true, false, false},
        // A tab or a line break would break the list's form: refused.
        {"C\tD", "x", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        Type(c.key, c.value);
        EXPECT_EQ(Button(PP_ChiaveTesto::kControlAdd)->isEnabled(), c.add);
        EXPECT_EQ(Button(PP_ChiaveTesto::kControlModify)->isEnabled(), c.modify);
        EXPECT_EQ(Button(PP_ChiaveTesto::kControlRemove)->isEnabled(), c.remove);
    }
}

// Each label must have its edit as buddy, which gives the '&' mnemonic its field. The label is
// found by its raw text, ampersand included.
TEST_F(TextsPageTest, TheLabelsUnderlineTheKeyOfTheirFieldInsteadOfShowingAnAmpersand) {
    // A label shows its '&' as written unless it has a field to move to.
    const std::pair<const char*, int> kLabels[] = {{"&Key", PP_ChiaveTesto::kControlKey},
                                                   {"&Value", PP_ChiaveTesto::kControlValue}};
    for (const auto& [text, field] : kLabels) {
        const QLabel* found = nullptr;
        for (const QLabel* label : page_->findChildren<QLabel*>())
            if (label->text() == QString::fromUtf8(text)) found = label;
        ASSERT_NE(found, nullptr) << text;
        EXPECT_EQ(found->buddy(), Control<TLEdit>(*page_, field)) << text;
    }
}

// Rows are shown as key, space, tab, value. A pair that is typed but never added is still stored
// by OK, under the next free key, 3, and the existing pairs keep their keys.
TEST_F(TextsPageTest, OkStoresATypedPairAsTheNextEntry) {
    EXPECT_EQ(List()->count(), 2);
    EXPECT_EQ(TextToUtf8(List()->GetItemString(0)), "A \t1");
    Type("C", "x");
    sheet_->Cmd200(OrvDialogWindow::kIdOk);
    EXPECT_FALSE(sheet_->isVisible());
    EXPECT_EQ(Text(keys_, 3), "C");
    EXPECT_EQ(Text(values_, 3), "x");
    EXPECT_EQ(Text(keys_, 1), "A");
    EXPECT_EQ(Text(values_, 2), "2");
}

// Modify rewrites row 1 in place and keeps it selected. Remove on that last row moves the
// selection to row 0 and loads its key into the edit. Value-is-key copies the key into the value.
// After OK both bags end at key 1, so the removed B is gone from both.
TEST_F(TextsPageTest, ModifyRemoveAndValueIsKey) {
    Type("B", "22");
    Button(PP_ChiaveTesto::kControlModify)->click();
    EXPECT_EQ(List()->count(), 2);
    EXPECT_EQ(TextToUtf8(List()->GetItemString(1)), "B \t22");
    EXPECT_EQ(List()->GetCurSel(), 1);
    // Remove on the last row selects the new last row and shows it.
    Button(PP_ChiaveTesto::kControlRemove)->click();
    EXPECT_EQ(List()->count(), 1);
    EXPECT_EQ(List()->GetCurSel(), 0);
    EXPECT_EQ(Control<TLEdit>(*page_, PP_ChiaveTesto::kControlKey)->text(), QStringLiteral("A"));
    Button(PP_ChiaveTesto::kControlValueIsKey)->click();
    EXPECT_EQ(TextToUtf8(List()->GetItemString(0)), "A \tA");
    sheet_->Cmd200(OrvDialogWindow::kIdOk);
    EXPECT_EQ(Text(keys_, 1), "A");
    EXPECT_EQ(Text(values_, 1), "A");
    EXPECT_EQ(keys_.MaxKey(), 1);
    EXPECT_EQ(values_.MaxKey(), 1);
}

// The current language has no module in the build tree, yet the combo must still show its display
// name, and OK must keep it unchanged.
TEST_F(FilePropertiesTest, ALanguageWithoutModuleIsOffered) {
    Start();
    DocumentBaseData data;
    // German: the build tree holds the English module only.
    data.LangID_current = 7;
    data.LangID_creazione = 9;
    ASSERT_FALSE(GetLanguageModules()->IsAvailable(7));
    TLPropertySheet sheet(nullptr, W("Properties"));
    new PP_DatiBase_Varia(&sheet, data);
    sheet.show();
    auto* combo = Control<TLComboBox>(*sheet.GetPage(0), PP_DatiBase_Varia::kControlLanguage);
    ASSERT_NE(combo, nullptr);
    CStringW german;
    GetLanguageModules()->GetDisplayName(german, 7, false);
    // Guards the comparison below: an empty display name would match an empty combo.
    ASSERT_TRUE(german.HasText());
    EXPECT_EQ(combo->GetText(), german);
    // The creation language is shown by its name.
    CStringW english;
    GetLanguageModules()->GetDisplayName(english, 9, false);
    EXPECT_EQ(Control<QLabel>(*sheet.GetPage(0), PP_DatiBase_Varia::kControlCreation)->text().toStdString(),
              TextToUtf8(english));
    sheet.Cmd200(OrvDialogWindow::kIdOk);
    EXPECT_EQ(data.LangID_current, 7);
}

// Runs the real menu command twice, first cancelling and then accepting, and checks the header
// text and the undo count after each run.
TEST_F(FilePropertiesTest, TheSheetThroughTheMenuIsOneUndoStep) {
    Start();
    OrvCartella* document = Client().OpenFile(Utf8ToText(DoubleEntryFile()));
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(Client().QueryCommand(DocumentCommandTable::kCmdProperties).enabled);
    const CStringW before = document->GetBaseData().Intestazione1;
    const int stepsBefore = document->GetUndoHistory().GetUndoCount();

    // RouteCommand blocks in the sheet's modal loop, so the answer is queued with a zero timer. It
    // runs once that loop is processing events, finds the sheet as the active modal widget, edits
    // the left header and presses OK or Cancel, which ends the loop.
    const auto answer = [](bool ok) {
        QTimer::singleShot(0, [ok] {
            auto* sheet = qobject_cast<TLPropertySheet*>(QApplication::activeModalWidget());
            ASSERT_NE(sheet, nullptr);
            EXPECT_EQ(sheet->windowTitle(), QString::fromStdString(TextToUtf8(LoadLangString(3210))));
            // An accounting file: its accounting pages replace "File properties".
            ASSERT_GE(sheet->GetPageCount(), 6);
            ASSERT_TRUE(sheet->SetActivePage(0));
            EXPECT_EQ(sheet->GetPage(0)->GetDialogId(), 5045);
            const int last = sheet->GetPageCount() - 1;
            EXPECT_EQ(sheet->GetPage(last)->GetDialogId(), 4090);
            EXPECT_EQ(sheet->GetPage(last - 1)->GetDialogId(), 4034);
            EXPECT_EQ(sheet->GetPage(last - 2)->GetDialogId(), 4031);
            Control<TLEdit>(*sheet->GetPage(0), PP_DatiBase_ContBase_Base::kControlHeaderLeft)
                ->setText(QStringLiteral("Neu AG"));
            sheet->Button(ok ? OrvDialogWindow::kIdOk : OrvDialogWindow::kIdCancel)->click();
        });
    };
    answer(false);
    // Cancel must leave both the header and the undo count as they were.
    ASSERT_TRUE(Client().RouteCommand(DocumentCommandTable::kCmdProperties));
    EXPECT_EQ(document->GetBaseData().Intestazione1, before);
    EXPECT_EQ(document->GetUndoHistory().GetUndoCount(), stepsBefore);

    answer(true);
    ASSERT_TRUE(Client().RouteCommand(DocumentCommandTable::kCmdProperties));
    EXPECT_EQ(TextToUtf8(document->GetBaseData().Intestazione1), "Neu AG");
    // OK adds exactly one step, named by string 3342, for the whole sheet.
    ASSERT_EQ(document->GetUndoHistory().GetUndoCount(), stepsBefore + 1);
    EXPECT_EQ(document->GetUndoHistory().TopUndo()->GetName(), 3342);
    // The step is the document's: any of its tables offers it.
    ASSERT_TRUE(document->GetUndoHistory().Undo(document->GetUnitAt(0)));
    EXPECT_EQ(document->GetBaseData().Intestazione1, before);
}

} // namespace
