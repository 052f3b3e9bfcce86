// The help reads only its own pages: regular files inside its folder, none
// larger than a cap, never waiting on a FIFO nor reading a device. A link
// between its pages is followed (back and forward too), a web address goes
// to the desktop's browser, and any other link (a file outside the folder,
// javascript:, mailto:) is not followed and the status line says so. The
// pictures and style sheets of a page are read as its pages are.
#include "app/frame/HelpFile.h"
#include "app/frame/HelpWindow.h"
#include "platform/Shell.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QImage>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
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

// Stands by while a page is shown, so that a help that waits or reads
// without end fails instead of hanging or taking the machine's memory: past
// its patience it lets a reader still waiting on one of the FIFOs go (a
// writer opens and closes it) and notes it; memory grown past a bound ends
// the test program with a message.
class Watchdog {
public:
    static constexpr std::chrono::seconds kPatience{15};
    static constexpr long kMemoryBoundBytes = 1024L * 1024 * 1024;

    explicit Watchdog(std::vector<fs::path> fifos) : fifos_(std::move(fifos)), thread_([this] { Run(); }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    bool LetAReaderGo() const { return released_; }

private:
    static long ResidentBytes() {
        long pages = 0, resident = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
            std::fclose(statm);
        }
        return resident * sysconf(_SC_PAGESIZE);
    }
    void Run() {
        const auto start = std::chrono::steady_clock::now();
        const long before = ResidentBytes();
        std::unique_lock<std::mutex> lock(mutex_);
        while (!wake_.wait_for(lock, std::chrono::milliseconds(50), [this] { return done_; })) {
            if (ResidentBytes() - before > kMemoryBoundBytes) {
                std::fprintf(stderr, "The help page read a file without a bound: stopped at 1 GB.\n");
                std::abort();
            }
            if (std::chrono::steady_clock::now() - start < kPatience) continue;
            for (const fs::path& fifo : fifos_) {
                // Succeeds only while someone has the FIFO open for reading.
                const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd < 0) continue;
                ::close(fd);
                released_ = true;
            }
        }
    }

    std::vector<fs::path> fifos_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::atomic<bool> released_{false};
    std::thread thread_;
};

// The size the layout gives each picture of the page, in the page's order.
std::vector<QSizeF> PictureSizes(QTextDocument& document) {
    std::vector<QSizeF> sizes;
    QTextObjectInterface* pictures = document.documentLayout()->handlerForObject(QTextFormat::ImageObject);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat() && pictures)
                sizes.push_back(
                    pictures->intrinsicSize(&document, it.fragment().position(), it.fragment().charFormat()));
    return sizes;
}

TEST_F(HelpPagesTest, PicturesAndStyleSheetsOnADeviceAFifoOrOutsideAreLeftOut) {
    const fs::path fifo = help_ / "waiting.png";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", help_ / "zero.png");
    fs::create_symlink("/dev/zero", help_ / "zero.css");
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(Q(help_ / "good.png"), "PNG"));
    ASSERT_TRUE(red.save(Q(root_ / "outside.png"), "PNG"));
    Write(help_ / "good.css", ".styled { color: #00ff00; }");
    Write(help_ / "notapicture.png", "<p>text, no picture</p>");
    const std::string fifoPath = fifo.string();
    const std::string fifoUrl = QUrl::fromLocalFile(Q(fifo)).toString().toStdString();
    const struct {
        const char* what;
        std::string picture;    // src of an <img>, or
        std::string styleSheet; // href of a style sheet
        bool shown;
    } cases[] = {
        // Those that wait first: they fail without ending the test program.
        {"a FIFO of the folder", "waiting.png", "", false},
        {"a FIFO by its path", fifoPath, "", false},
        {"a FIFO by its address", fifoUrl, "", false},
        {"a style sheet on a FIFO", "", "waiting.png", false},
        {"a device by its address", "file:///dev/zero", "", false},
        {"a device by its path", "/dev/zero", "", false},
        {"a link of the folder to a device", "zero.png", "", false},
        {"a style sheet on a device", "", "zero.css", false},
        {"a picture outside the folder", "../outside.png", "", false},
        {"a file of the folder that is no picture", "notapicture.png", "", false},
        {"a picture of the folder", "good.png", "", true},
        {"a style sheet of the folder", "", "good.css", true},
    };
    QWidget main;
    const QUrl contents = QUrl::fromLocalFile(Q(help_ / "orvane.html"));
    Write(help_ / "orvane.html", "<p>Contents</p>");
    HelpWindow help(&main, contents);
    help.ShowUrl(contents);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
    auto* browser = help.findChild<QTextBrowser*>();
    ASSERT_NE(browser, nullptr);
    int shown = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "page" + std::to_string(++shown) + ".html";
        std::string page = "<html><head>";
        if (!c.styleSheet.empty())
            page += "<link rel=\"stylesheet\" type=\"text/css\" href=\"" + c.styleSheet + "\">";
        page += "</head><body><p>Before</p>";
        if (!c.picture.empty()) page += "<p><img src=\"" + c.picture + "\"></p>";
        page += "<p class=\"styled\">After</p></body></html>";
        Write(help_ / name, page);
        const QUrl url = QUrl::fromLocalFile(Q(help_ / name));
        std::vector<QSizeF> pictures;
        bool released = false;
        {
            Watchdog watchdog({fifo});
            help.ShowUrl(url);
            // Laid out and painted, as the user sees it.
            browser->viewport()->grab();
            pictures = PictureSizes(*browser->document());
            QApplication::processEvents();
            released = watchdog.LetAReaderGo();
        }
        EXPECT_FALSE(released) << "the help waited on a FIFO";
        EXPECT_EQ(help.GetSource(), url);
        EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("After")));
        if (!c.picture.empty()) {
            ASSERT_EQ(pictures.size(), 1u);
            const QSizeF size = pictures.front();
            if (c.shown) {
                EXPECT_GE(size.width(), 40.0);
                EXPECT_GE(size.height(), 30.0);
            } else {
                // No room taken, no stand-in drawn.
                EXPECT_LE(size.width(), 1.0) << size.width();
                EXPECT_LE(size.height(), 1.0) << size.height();
            }
        }
        if (!c.styleSheet.empty()) {
            const QTextCursor after = browser->document()->find(QStringLiteral("After"));
            ASSERT_FALSE(after.isNull());
            const bool styled = after.charFormat().foreground().color() == QColor(0, 255, 0);
            EXPECT_EQ(styled, c.shown);
        }
    }
    // Still answering.
    help.ContentsButton()->click();
    EXPECT_EQ(help.GetSource(), contents);
}

} // namespace
