#include "app/frame/HelpWindow.h"

#include "app/frame/QtText.h"
#include "core/LangString.h"

#include <QHBoxLayout>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton* MakeToolButton(QWidget* parent, int textId) {
    auto* button = new QToolButton(parent);
    button->setText(QtText::ToQString(LoadLangString(textId)));
    button->setAutoRaise(true);
    return button;
}

} // namespace

HelpWindow::HelpWindow(QWidget* owner, const QUrl& contents)
    : QWidget(owner, Qt::Window), contentsUrl_(contents), browser_(new QTextBrowser(this)),
      contents_(MakeToolButton(this, kContentsText)), back_(MakeToolButton(this, kBackText)),
      forward_(MakeToolButton(this, kForwardText)) {
    setWindowTitle(QtText::ToQString(LoadLangString(kTitleText)));
    setObjectName(QStringLiteral("helpWindow"));
    // Links leaving the help (web addresses) go to the desktop's browser.
    browser_->setOpenExternalLinks(true);
    back_->setEnabled(false);
    forward_->setEnabled(false);
    back_->setShortcut(QKeySequence::Back);
    forward_->setShortcut(QKeySequence::Forward);
    connect(contents_, &QToolButton::clicked, this, [this] { browser_->setSource(contentsUrl_); });
    connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents_);
    buttons->addWidget(back_);
    buttons->addWidget(forward_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_, 1);
    resize(720, 560);
}

HelpWindow::~HelpWindow() = default;

void HelpWindow::ShowUrl(const QUrl& url) {
    browser_->setSource(url);
    // The same page again still goes to the section asked for.
    if (url.hasFragment()) browser_->scrollToAnchor(url.fragment());
    show();
    raise();
    activateWindow();
}

QUrl HelpWindow::GetSource() const {
    return browser_->source();
}
