// The system clipboard through Qt, offscreen: text and HTML put together,
// read back, and another program's change noticed once.
#include "platform/qt/QtClipboard.h"

#include "core/Utf8.h"
#include "services/ClipboardTexts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

namespace {

// The fixture installs its own QtClipboard for the free clipboard functions to use and puts back
// whatever was installed before, so each test sees its own clipboard and later tests see the
// earlier one again.
class QtClipboardTest : public ::testing::Test {
protected:
    QtClipboardTest() { previous_ = InstallClipboard(&clipboard); }
    ~QtClipboardTest() override { InstallClipboard(previous_); }

    QtClipboard clipboard;

private:
    Clipboard* previous_ = nullptr;
};

TEST_F(QtClipboardTest, TextAndHtmlAreOfferedTogetherWithTheFragmentsUtf8) {
    ASSERT_TRUE(ClearClipboard());
    // The text is set first and the HTML second on a cleared clipboard, and both formats are
    // expected afterwards, so the HTML call must add to what is offered rather than replace it.
    ASSERT_TRUE(SetClipboardText(CStringW(u"a\tb\r\n1\t2")));
    ASSERT_TRUE(SetClipboardHtml(Utf8ToText("<td>é</td>")));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasText());
    EXPECT_TRUE(data->hasHtml());
    EXPECT_EQ(data->text().toStdU16String(), u"a\tb\r\n1\t2");
    EXPECT_EQ(data->data(QStringLiteral("text/html")), QByteArray("<td>\xc3\xa9</td>"));
    EXPECT_EQ(std::u16string(GetClipboardText().Characters()), u"a\tb\r\n1\t2");
    EXPECT_TRUE(HasClipboardText());

    ASSERT_TRUE(ClearClipboard());
    // An empty fragment still counts as success, but the checks below require that no HTML is
    // offered and no text appears either.
    EXPECT_TRUE(SetClipboardHtml(CStringW()));
    data = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(!data || !data->hasHtml()) << "an empty fragment puts nothing";
    EXPECT_FALSE(HasClipboardText());
}

TEST_F(QtClipboardTest, AChangeByAnotherProgramIsReportedOnceAndOwnChangesNever) {
    int changes = 0;
    // The handler only counts calls, so the expected counts below show exactly which clipboard
    // changes reach it.
    clipboard.SetChangeHandler([&] { ++changes; });
    ClearClipboard();
    SetClipboardText(CStringW(u"mine"));
    EXPECT_EQ(changes, 0);
    // A window system that confirms our own change later is not another program.
    Q_EMIT QGuiApplication::clipboard()->dataChanged();
    EXPECT_EQ(changes, 0);
    // The text is set straight through QClipboard and not through QtClipboard, so this is the
    // change the handler must count, exactly once.
    QGuiApplication::clipboard()->setText(QStringLiteral("theirs"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(std::u16string(GetClipboardText().Characters()), u"theirs");
}

// With no clipboard installed, each call returns false or empty text. The previous clipboard is
// put back at the end so later tests still have one.
TEST(ClipboardTexts, WithoutAClipboardEveryCallFailsQuietly) {
    Clipboard* previous = InstallClipboard(nullptr);
    EXPECT_FALSE(ClearClipboard());
    EXPECT_FALSE(SetClipboardText(CStringW(u"x")));
    EXPECT_FALSE(SetClipboardHtml(CStringW(u"<td>x</td>")));
    EXPECT_FALSE(GetClipboardText().HasText());
    EXPECT_FALSE(HasClipboardText());
    InstallClipboard(previous);
}

} // namespace
