// The questions asked with the window system's boxes: which answer each
// button gives, the file dialog's filters, and the chosen file.
#include "app/frame/QtPromptService.h"
#include "app/frame/QtText.h"
#include "core/Utf8.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

struct OpenPrompts : QtPromptService {
    using QtPromptService::DoAskYesNo;
    using QtPromptService::DoChooseFile;
};

// Runs action on the modal dialog once it is open.
template <class Dialog> void WhenShown(std::function<void(Dialog&)> action) {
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
    EXPECT_TRUE(QtPromptService::NameFilters(CStringW()).isEmpty());
    // A description without its pattern is dropped.
    EXPECT_EQ(QtPromptService::NameFilters(Utf8ToText("Orvane|*.qv2|Broken")), QStringList{"Orvane (*.qv2)"});
}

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
        dialog.selectFile(folder.filePath("new"));
        static_cast<QDialog&>(dialog).accept();
    });
    ASSERT_TRUE(prompts.DoChooseFile(save, path));
    EXPECT_EQ(QtText::ToQString(path), folder.filePath("new.qv2"));

    WhenShown<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(prompts.DoChooseFile(save, path));
}

} // namespace
