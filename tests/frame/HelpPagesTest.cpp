// The help reads only its own pages: regular files inside its folder, none
// larger than a cap, never waiting on a FIFO nor reading a device. A link
// between its pages is followed (back and forward too), a web address goes
// to the desktop's browser, and any other link (a file outside the folder,
// javascript:, mailto:) is not followed and the status line says so.
#include "app/frame/HelpFile.h"
#include "app/frame/HelpWindow.h"
#include "platform/Shell.h"

#include <QApplication>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Larger than the largest page the help reads.
constexpr std::uintmax_t kOversized = 5 * 1024 * 1024;

enum class Outcome { kFollowed, kRefused, kBrowser };

class HelpPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orv-help-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        help_ = root_ / "help";
        fs::create_directories(help_);
        Write(help_ / "good.html", "<html><body><p><a name=\"10\">Good section</a></p></body></html>");
        Write(root_ / "outside.html", "<html><body><p><a name=\"13\">Outside secret</a></p></body></html>");
        ASSERT_EQ(mkfifo((help_ / "fifo.html").c_str(), 0600), 0);
        fs::create_symlink("/dev/zero", help_ / "zero.html");
        fs::create_symlink(root_ / "outside.html", help_ / "escape.html");
        // A page that claims a section, but too large to be one of ours.
        Write(help_ / "big.html", "<a name=\"12\">Big</a>");
        fs::resize_file(help_ / "big.html", kOversized);
        previousOpener_ = Shell::DesktopOpener();
        previousWait_ = Shell::DesktopAcceptWait();
    }
    void TearDown() override {
        Shell::SetDesktopOpener(previousOpener_);
        Shell::SetDesktopAcceptWait(previousWait_);
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    static void Write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }
    static QString Q(const fs::path& path) { return QString::fromStdString(path.string()); }

    fs::path root_;
    fs::path help_;

private:
    std::string previousOpener_;
    int previousWait_ = 0;
};

TEST_F(HelpPagesTest, LoadingReadsOnlyBoundedRegularPagesOfItsFolder) {
    Write(help_ / "orvane.html", "<a name=\"1\">Contents</a>"
                                 "<a href=\"good.html\">a</a><a href=\"fifo.html\">b</a>"
                                 "<a href=\"zero.html\">c</a><a href=\"big.html\">d</a>"
                                 "<a href=\"escape.html\">e</a>");
    HelpFile file;
    ASSERT_TRUE(file.Load(Q(help_ / "orvane.html")));
    EXPECT_EQ(file.GetTopics(), (std::vector<int>{1, 10}));
    EXPECT_EQ(file.GetTopicUrl(12), file.GetContentsUrl());
    // Contents that are no regular page of a folder.
    for (const char* contents : {"fifo.html", "zero.html", "big.html"}) {
        SCOPED_TRACE(contents);
        HelpFile other;
        EXPECT_FALSE(other.Load(Q(help_ / contents)));
        EXPECT_TRUE(other.GetTopics().empty());
    }
}

// A real click on a link in the shown page, as the user makes it.
void ClickLink(QTextBrowser& browser, const QString& text) {
    const QTextCursor found = browser.document()->find(text);
    ASSERT_FALSE(found.isNull()) << text.toStdString();
    QTextCursor inside(browser.document());
    inside.setPosition(found.selectionStart() + 1);
    const QPoint at = browser.cursorRect(inside).center();
    QTest::mouseClick(browser.viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

TEST_F(HelpPagesTest, LinksInsideAreFollowedWebAddressesGoToTheBrowserAndNoOtherLink) {
    const fs::path launched = root_ / "launched";
    const fs::path opener = root_ / "opener.sh";
    Write(opener, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + launched.string() + "'\n");
    fs::permissions(opener, fs::perms::owner_all);
    Shell::SetDesktopOpener(opener.string());
    Shell::SetDesktopAcceptWait(120000);
    const std::string outsideUrl = QUrl::fromLocalFile(Q(root_ / "outside.html")).toString().toStdString();
    const struct {
        const char* text;
        std::string href;
        Outcome result;
    } links[] = {
        {"linkGood", "good.html#10", Outcome::kFollowed},
        {"linkUp", "../outside.html", Outcome::kRefused},
        {"linkFileOutside", outsideUrl, Outcome::kRefused},
        {"linkEtc", "file:///etc/hostname", Outcome::kRefused},
        {"linkEscape", "escape.html", Outcome::kRefused},
        {"linkFifo", "fifo.html", Outcome::kRefused},
        {"linkZero", "zero.html", Outcome::kRefused},
        {"linkBig", "big.html", Outcome::kRefused},
        {"linkScript", "javascript:alert(1)", Outcome::kRefused},
        {"linkMail", "mailto:someone@example.org", Outcome::kRefused},
        {"linkWeb", "https://example.org/help?page=1", Outcome::kBrowser},
    };
    std::string page = "<html><body>";
    for (const auto& link : links)
        page += "<p><a href=\"" + link.href + "\">" + link.text + "</a></p>";
    Write(help_ / "orvane.html", page + "</body></html>");
    const QUrl contents = QUrl::fromLocalFile(Q(help_ / "orvane.html"));

    QWidget main;
    HelpWindow help(&main, contents);
    help.ShowUrl(contents);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
    auto* status = help.findChild<QStatusBar*>();
    EXPECT_NE(status, nullptr);
    auto* browser = help.findChild<QTextBrowser*>();
    ASSERT_NE(browser, nullptr);
    std::vector<std::string> browsed;
    for (const auto& link : links) {
        SCOPED_TRACE(link.text);
        ClickLink(*browser, QString::fromLatin1(link.text));
        QApplication::processEvents();
        const QString message = status ? status->currentMessage() : QString();
        if (link.result == Outcome::kFollowed) {
            EXPECT_EQ(help.GetSource(), QUrl::fromLocalFile(Q(help_ / "good.html")).resolved(QUrl("#10")));
            EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Good section")));
            EXPECT_TRUE(message.isEmpty()) << message.toStdString();
            // Back to the page of links, through the help's own history.
            ASSERT_TRUE(help.BackButton()->isEnabled());
            help.BackButton()->click();
            EXPECT_EQ(help.GetSource(), contents);
            ASSERT_TRUE(help.ForwardButton()->isEnabled());
            help.ForwardButton()->click();
            EXPECT_TRUE(help.GetSource().toString().endsWith(QStringLiteral("good.html#10")));
            help.BackButton()->click();
            continue;
        }
        // Nothing else replaces the page of links.
        EXPECT_EQ(help.GetSource(), contents);
        EXPECT_FALSE(browser->toPlainText().contains(QStringLiteral("secret")));
        if (link.result == Outcome::kBrowser) {
            browsed.push_back(link.href);
        } else {
            // Named as it resolves from the page.
            const QString named = contents.resolved(QUrl(QString::fromStdString(link.href))).toDisplayString();
            EXPECT_TRUE(message.contains(named)) << message.toStdString();
            EXPECT_GT(message.size(), named.size()) << "no words besides the link";
        }
    }
    // The desktop got the web address, and nothing else.
    std::ifstream in(launched);
    std::vector<std::string> handed;
    for (std::string line; std::getline(in, line);)
        handed.push_back(line);
    EXPECT_EQ(handed, browsed);
}

} // namespace
