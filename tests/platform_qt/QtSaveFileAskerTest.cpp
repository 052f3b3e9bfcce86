// The file name typed into the save dialog, offscreen: a name with double
// quotes is the name written, never one quoted part of it; the default
// extension is added to a name without one.
#include "platform/qt/QtSaveFileAsker.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// AskFile blocks in the dialog's own event loop. The timers are started before the call so that
// they run inside that loop, type the name and end the dialog.
TEST(QtSaveFileAskerTest, ATypedNameWithDoubleQuotesIsTheNameWritten) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Quoted names come back exactly as typed. The default extension is added only when the name
    // has none, so "a b" in quotes becomes that name plus .pdf, and plain name becomes plain
    // name.pdf.
    const struct {
        const char* typed;
        const char* answered;
    } cases[] = {
        {"\"a b\".pdf", "\"a b\".pdf"}, {"odd \"q\" x.pdf", "odd \"q\" x.pdf"}, {"a\"b.pdf", "a\"b.pdf"},
        {"\"a b\"", "\"a b\".pdf"},     {"plain name", "plain name.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        SaveFileAsker::Request request;
        request.title = u"Print";
        request.proposedFile = QDir(folder.path()).filePath(QStringLiteral("Journal.pdf")).toStdU16String();
        request.filter = u"PDF (*.pdf)|*.pdf|";
        request.defaultExtension = u"pdf";
        bool typed = false;
        bool timedOut = false;
        // The name typed where the dialog puts the cursor, then Enter.
        QTimer poll;
        poll.setInterval(5);
        // Polls every 5 ms until a modal QFileDialog is up. The typed flag makes each case type
        // exactly once, even though the timer keeps firing.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || typed) return;
            typed = true;
            auto* edit = qobject_cast<QLineEdit*>(dialog->focusWidget());
            // If the focus is not on a line edit, the dialog is rejected so that AskFile returns
            // and the case fails instead of hanging.
            if (!edit) {
                ADD_FAILURE() << "the dialog's name field has no focus";
                dialog->reject();
                return;
            }
            // Selecting everything first makes the keystrokes replace the proposed Journal.pdf
            // rather than add to it.
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromUtf8(c.typed));
            QTest::keyClick(edit, Qt::Key_Return);
        });
        QTimer deadline;
        deadline.setSingleShot(true);
        // After 30 seconds a dialog that is still open is rejected, so one stuck case cannot block
        // the whole run.
        QObject::connect(&deadline, &QTimer::timeout, [&] {
            timedOut = true;
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        poll.start();
        deadline.start(30000);
        QtSaveFileAsker asker;
        std::u16string path;
        const bool answered = asker.AskFile(request, path);
        EXPECT_FALSE(timedOut);
        EXPECT_TRUE(typed);
        ASSERT_TRUE(answered);
        // The answer must be the full path of the typed name inside the temporary folder.
        EXPECT_EQ(QString::fromStdU16String(path).toStdString(),
                  QDir(folder.path()).filePath(QString::fromUtf8(c.answered)).toStdString());
    }
}

} // namespace
