#include "app/frame/HelpWindow.h"

#include "app/frame/HelpBrowser.h"
#include "app/frame/QtText.h"
#include "core/LangString.h"
#include "core/SystemHelpers.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {

constexpr int kShowNormal = 1;
// A link named in the status line is cut here: a page may hold anything.
constexpr int kShownLinkLength = 200;

QString LoadedText(int textId) {
    return QtText::ToQString(LoadLangString(textId));
}

QToolButton* MakeToolButton(QWidget* parent, int textId) {
    auto* button = new QToolButton(parent);
    button->setText(LoadedText(textId));
    button->setAutoRaise(true);
    return button;
}

} // namespace

HelpWindow::HelpWindow(QWidget* owner, const QUrl& contents)
    : QMainWindow(owner), contentsUrl_(contents), placement_(*this) {
    auto* central = new QWidget(this);
    browser_ = new HelpBrowser(central, HelpPageReader(contents.toLocalFile()));
    contents_ = MakeToolButton(central, kContentsText);
    back_ = MakeToolButton(central, kBackText);
    forward_ = MakeToolButton(central, kForwardText);
    setWindowTitle(LoadedText(kTitleText));
    setObjectName(QStringLiteral("helpWindow"));
    back_->setEnabled(false);
    forward_->setEnabled(false);
    back_->setShortcut(QKeySequence::Back);
    forward_->setShortcut(QKeySequence::Forward);
    connect(contents_, &QToolButton::clicked, this, [this] { browser_->setSource(contentsUrl_); });
    connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::FollowLink);
    // A page shown clears what was said about the last link.
    connect(browser_, &QTextBrowser::sourceChanged, statusBar(), &QStatusBar::clearMessage);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents_);
    buttons->addWidget(back_);
    buttons->addWidget(forward_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(buttons);
    layout->addWidget(browser_, 1);
    setCentralWidget(central);
    resize(720, 560);
}

HelpWindow::~HelpWindow() = default;

void HelpWindow::ShowUrl(const QUrl& url) {
    browser_->setSource(url);
    // The same page again still goes to the section asked for, and it stays
    // at the top while the window is placed and sized.
    browser_->HoldAnchor(url.hasFragment() ? url.fragment() : QString());
    StayUsableAbove(QApplication::activeModalWidget());
    // A minimised help would take the request and stay out of sight.
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

QUrl HelpWindow::GetSource() const {
    return browser_->source();
}

void HelpWindow::FollowLink(const QUrl& link) {
    const QUrl url = browser_->source().resolved(link);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        LaunchWithShell(this, QtText::FromQString(url.toString(QUrl::FullyEncoded)), CStringW(), kShowNormal,
                        0);
        return;
    }
    int refusal = kLinkNotFollowedText;
    if (browser_->Pages().IsInside(url)) {
        QByteArray page;
        if (browser_->Pages().Read(url, page)) {
            browser_->setSource(url);
            return;
        }
        refusal = kPageUnreadableText;
    }
    statusBar()->showMessage(LoadedText(refusal) + u' ' + url.toDisplayString().left(kShownLinkLength));
}

// A modal dialog blocks every window but those it stands for: as the
// dialog's transient the help can still be scrolled and clicked. The help
// stays the main window's child, so the dialog never takes it along.
// Set again at each showing: closing the help ends its native window, and
// the one made anew is the main window's transient, which the running
// dialog blocks (behind the main window, never active, deaf to clicks).
void HelpWindow::StayUsableAbove(QWidget* modal) {
    if (modal != modal_) {
        if (modal_) modal_->removeEventFilter(this);
        modal_ = modal;
        if (modal_) modal_->installEventFilter(this);
    }
    QWidget* above = modal_ ? modal_->window() : parentWidget();
    if (!above) return;
    // The native windows exist once asked for.
    above->winId();
    winId();
    if (windowHandle()) windowHandle()->setTransientParent(above->window()->windowHandle());
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
    // The dialog is gone for the window system once hidden: the help follows
    // the modal dialog under it, or the main window.
    if (watched == modal_ && event->type() == QEvent::Hide) {
        QWidget* next = QApplication::activeModalWidget();
        StayUsableAbove(next == modal_ ? nullptr : next);
    }
    return QMainWindow::eventFilter(watched, event);
}

void HelpWindow::setVisible(bool visible) {
    const bool showing = visible && !isVisible();
    QMainWindow::setVisible(visible);
    // Each showing is a window of its own for the window system (closing
    // ends it): placed anew, inside the free area.
    if (showing && isVisible()) {
        placement_.Shown();
        placement_.Keep();
    }
}

bool HelpWindow::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::LayoutRequest) placement_.Keep();
    return handled;
}

void HelpWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    placement_.Resized();
}

void HelpWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    placement_.Moved(*event);
}

bool HelpWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    placement_.NativeEvent(eventType, message);
    return QMainWindow::nativeEvent(eventType, message, result);
}
