// The questions asked with the window system's boxes: which answer each
// button gives, the file dialog's filters, and the chosen file.
#include "app/frame/QtPromptService.h"
#include "app/frame/DlgFindReplacePrendiDati.h"
#include "app/frame/DlgInputBox.h"
#include "app/frame/DlgInputBoxLista.h"
#include "app/frame/DlgInputBoxMinMax.h"
#include "app/frame/DlgInputBoxPassword.h"
#include "app/frame/DlgReplaceSingle.h"
#include "app/frame/QtText.h"
#include "app/frame/TLComboBox.h"
#include "app/frame/TLEdit.h"
#include "app/frame/TLListBox.h"
#include "app/frame/TLStatic.h"
#include "core/ContCampo.h"
#include "core/ListaContCampo.h"
#include "core/Utf8.h"
#include "services/SearchParams.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

// Makes the protected Do* members callable from the tests through using-declarations.
struct OpenPrompts : QtPromptService {
    using QtPromptService::DoAskDate;
    using QtPromptService::DoAskNumber;
    using QtPromptService::DoAskPassword;
    using QtPromptService::DoAskSearchParams;
    using QtPromptService::DoAskYesNo;
    using QtPromptService::DoChooseFile;
    using QtPromptService::DoChooseFromList;
    using QtPromptService::DoConfirmReplace;
};

// Clicks a push button by control id; the cast result is used without a null check.
void Click(OrvDialogWindow& dialog, int controlId) {
    qobject_cast<QPushButton*>(dialog.Item(controlId))->click();
}

// Runs action on the modal dialog once it is open.
template <class Dialog> void WhenShown(std::function<void(Dialog&)> action) {
    // Must be armed before the call that opens the dialog; the zero-delay timer fires once that
    // dialog's modal loop runs, and action is captured by value so it outlives WhenShown.
    QTimer::singleShot(0, [action] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        action(*dialog);
    });
}

TEST(QtPromptServiceTest, FiltersBecomeQtNameFilters) {
    const QStringList filters = QtPromptService::NameFilters(
        Utf8ToText("Orvane (*.qv2)|*.qv2|All files (*.*)|*.*|Texts|*.txt;*.csv|"));
    EXPECT_EQ(filters, (QStringList{"Orvane (*.qv2)", "All files (*)", "Texts (*.txt *.csv)"}));
    // An empty filter string gives no filters at all.
    EXPECT_TRUE(QtPromptService::NameFilters(CStringW()).isEmpty());
    // A description without its pattern is dropped.
    EXPECT_EQ(QtPromptService::NameFilters(Utf8ToText("Orvane|*.qv2|Broken")), QStringList{"Orvane (*.qv2)"});
}

// Each case clicks one button; withCancel decides whether the box has a Cancel button, and the
// answer must match the clicked button.
TEST(QtPromptServiceTest, EachButtonGivesItsAnswer) {
    OpenPrompts prompts;
    const struct {
        QMessageBox::StandardButton button;
        bool withCancel;
        int expected;
    } cases[] = {
        {QMessageBox::Yes, true, PromptService::kYes},       {QMessageBox::No, true, PromptService::kNo},
        {QMessageBox::Cancel, true, PromptService::kCancel}, {QMessageBox::Yes, false, PromptService::kYes},
        {QMessageBox::No, false, PromptService::kNo},
    };
    for (const auto& c : cases) {
        QString shownText;
        WhenShown<QMessageBox>([&](QMessageBox& box) {
            shownText = box.text();
            EXPECT_EQ(box.button(QMessageBox::Cancel) != nullptr, c.withCancel);
            box.button(c.button)->click();
        });
        // The message text reaches the box unchanged, double blank included.
        EXPECT_EQ(prompts.DoAskYesNo(Utf8ToText("Save changes?:  a.qv2"), Utf8ToText("Orvane"), c.withCancel),
                  c.expected);
        EXPECT_EQ(shownText, QStringLiteral("Save changes?:  a.qv2"));
    }
}

TEST(QtPromptServiceTest, TheFileDialogAnswersTheChosenFileOrNothing) {
    OpenPrompts prompts;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString existing = folder.filePath("books.qv2");
    // The file is created so that the open dialog can select an existing file.
    std::ofstream(existing.toStdString()) << "x";

    PromptService::FileChoice open;
    open.title = Utf8ToText("Open");
    open.filter = Utf8ToText("Orvane (*.qv2)|*.qv2|");
    open.initialFolder = QtText::FromQString(folder.path());
    WhenShown<QFileDialog>([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
        dialog.selectFile(existing);
        static_cast<QDialog&>(dialog).accept();
    });
    CStringW path;
    ASSERT_TRUE(prompts.DoChooseFile(open, path));
    EXPECT_EQ(QtText::ToQString(path), existing);

    // Save as: the default extension is added; Cancel answers nothing.
    PromptService::FileChoice save = open;
    save.save = true;
    save.defaultExtension = Utf8ToText("qv2");
    WhenShown<QFileDialog>([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        // Typed "new" comes back as "new.qv2".
        dialog.selectFile(folder.filePath("new"));
        static_cast<QDialog&>(dialog).accept();
    });
    ASSERT_TRUE(prompts.DoChooseFile(save, path));
    EXPECT_EQ(QtText::ToQString(path), folder.filePath("new.qv2"));

    // A name typed with double quotes is the name saved, never a quoted part of it.
    WhenShown<QFileDialog>([&](QFileDialog& dialog) {
        // The dialog's own file-name edit; a null here fails the case before typing.
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(QStringLiteral("odd \"q\" x"));
        static_cast<QDialog&>(dialog).accept();
    });
    ASSERT_TRUE(prompts.DoChooseFile(save, path));
    EXPECT_EQ(QtText::ToQString(path), folder.filePath("odd \"q\" x.qv2"));

    // Rejecting the dialog makes DoChooseFile answer false.
    WhenShown<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(prompts.DoChooseFile(save, path));
}

TEST(QtPromptServiceTest, TheBoxesAnswerWithTheirOwnDialogs) {
    OpenPrompts prompts;
    // Password: the caller's topic, the typed text.
    WhenShown<DlgInputBoxPassword>([](DlgInputBoxPassword& box) {
        EXPECT_EQ(box.helpTopic, 2212);
        // The password box must carry the caller's help topic 2212 and give back the typed text.
        box.ValueEdit()->setText(QStringLiteral("Sesam"));
        Click(box, OrvDialogWindow::kIdOk);
    });
    CStringW typed;
    ASSERT_TRUE(prompts.DoAskPassword(Utf8ToText("Enter password"), Utf8ToText("a.qv2"), 2212, typed));
    EXPECT_EQ(TextToUtf8(typed), "Sesam");

    // Date: the caption set, the date given back as digits; Cancel answers nothing.
    WhenShown<DlgInputBox>([](DlgInputBox& box) {
        EXPECT_EQ(box.windowTitle().toStdString(), "Rates");
        // The date box starts with the given date shown; clearing it and pressing OK answers true
        // with an empty date.
        EXPECT_FALSE(box.ValueEdit()->text().isEmpty());
        box.ValueEdit()->clear();
        Click(box, OrvDialogWindow::kIdOk);
    });
    CStringW date = Utf8ToText("20240315");
    ASSERT_TRUE(prompts.DoAskDate(Utf8ToText("Date"), Utf8ToText("Rates"), date));
    EXPECT_EQ(TextToUtf8(date), "");
    WhenShown<DlgInputBox>([](DlgInputBox& box) { Click(box, OrvDialogWindow::kIdCancel); });
    // Cancel answers false.
    EXPECT_FALSE(prompts.DoAskDate(Utf8ToText("Date"), CStringW(), date));

    // Bounded number: the hint shows the bounds.
    WhenShown<DlgInputBoxMinMax>([](DlgInputBoxMinMax& box) {
        // The hint shows the bounds passed as min and max, "1" and "99".
        EXPECT_EQ(TextToUtf8(box.HintText()), "Min :1  Max :99");
        box.ValueEdit()->setText(QStringLiteral("42"));
        Click(box, OrvDialogWindow::kIdOk);
    });
    CStringW number;
    ASSERT_TRUE(
        prompts.DoAskNumber(Utf8ToText("Rows"), CStringW(), Utf8ToText("1"), Utf8ToText("99"), 0, number));
    EXPECT_EQ(TextToUtf8(number), "42");
}

// "fr" preselects row 1; the selection is moved to "it" and Cancel pressed: the call answers false
// but key still holds "it".
TEST(QtPromptServiceTest, TheListChoiceGivesTheLastSelectionAlsoOnCancel) {
    OpenPrompts prompts;
    ListaContCampo rows;
    for (const char* key : {"de", "fr", "it"}) {
        ContCampo row;
        row.SetText(1, Utf8ToText(key));
        row.SetText(3, Utf8ToText(key));
        rows.Add(row);
    }
    WhenShown<DlgInputBoxLista>([](DlgInputBoxLista& box) {
        EXPECT_EQ(box.helpTopic, 2243);
        EXPECT_EQ(box.Choice().List()->GetCurSel(), 1);
        box.Choice().List()->SetCurSel(2);
        Click(box, OrvDialogWindow::kIdCancel);
    });
    CStringW key = Utf8ToText("fr");
    EXPECT_FALSE(prompts.DoChooseFromList(Utf8ToText("Language"), rows, 2243, false, key));
    EXPECT_EQ(TextToUtf8(key), "it");
}

// Find answers 1 and stores the typed text; Cancel answers 0 and leaves searchText as it was,
// despite the new text typed.
TEST(QtPromptServiceTest, SearchAndConfirmationGiveTheDialogsNumbers) {
    OpenPrompts prompts;
    SearchParams params;
    params.searchHistory.Add(Utf8ToText("rent"));
    WhenShown<DlgFindReplacePrendiDati>([](DlgFindReplacePrendiDati& dialog) {
        dialog.SearchCombo()->lineEdit()->setText(QStringLiteral("tax"));
        Click(dialog, DlgFindReplacePrendiDati::kControlFind);
    });
    EXPECT_EQ(prompts.DoAskSearchParams(params), 1);
    EXPECT_EQ(TextToUtf8(params.searchText), "tax");
    WhenShown<DlgFindReplacePrendiDati>([](DlgFindReplacePrendiDati& dialog) {
        dialog.SearchCombo()->lineEdit()->setText(QStringLiteral("other"));
        Click(dialog, OrvDialogWindow::kIdCancel);
    });
    EXPECT_EQ(prompts.DoAskSearchParams(params), 0);
    EXPECT_EQ(TextToUtf8(params.searchText), "tax");

    WhenShown<DlgReplaceSingle>([](DlgReplaceSingle& dialog) {
        // The static named "21" shows the text being replaced; Replace answers 2, returns the
        // edited replacement and fills rect with a non-empty rectangle.
        EXPECT_EQ(dialog.findChild<TLStatic*>(QStringLiteral("21"))->text().toStdString(), "Miete");
        dialog.ReplacementEdit()->setText(QStringLiteral("Rent paid"));
        Click(dialog, DlgReplaceSingle::kControlReplace);
    });
    CStringW replacement = Utf8ToText("Rent");
    PixelRect rect;
    EXPECT_EQ(prompts.DoConfirmReplace(Utf8ToText("Miete"), replacement, rect), 2);
    EXPECT_EQ(TextToUtf8(replacement), "Rent paid");
    EXPECT_FALSE(rect.IsEmpty());
}

} // namespace
