/*
 * Runs a tabbed dialog in which the tab bar switches a stack of pages, and each switch first asks
 * the leaving page to store its data. A page is built when it first becomes current. OK and the
 * extra button both go through Cmd200. It records the current page and which button was used,
 * stores the current page, asks every built page whether it may close, and only then ends with
 * kIdOk. SetupWindow applies the captions and shows the start page, and each placement or resize
 * gives the extra button OK's size.
 */
#include "app/frame/TLPropertySheet.h"

#include "app/frame/DialogControls.h"
#include "app/frame/QtText.h"
#include "app/frame/TLPropertyPage.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// The sheet's own buttons, as the property sheet of the window kit words them.
constexpr int kSheetDialog = 4021;

} // namespace

TLPropertySheet::TLPropertySheet(QWidget* parent, const CStringW& title, int startPage)
    : OrvDialogWindow(parent, kSheetDialog), startPage_(startPage), tabs_(new QTabBar(this)),
      stack_(new QStackedWidget(this)), ok_(MakeButton(kIdOk)), cancel_(MakeButton(kIdCancel)),
      help_(MakeButton(kIdHelp)), extra_(new QPushButton(this)) {
    SetWindowCaption(title);
    Number(extra_, kIdExtra);
    // Without autoDefault, the extra button does not take over Enter when it has focus, so Enter
    // stays with OK.
    extra_->setAutoDefault(false);
    ok_->setDefault(true);
    tabs_->setExpanding(false);
    connect(tabs_, &QTabBar::currentChanged, this, &TLPropertySheet::OnTabChanged);
    connect(ok_, &QPushButton::clicked, this, [this] { Cmd200(kIdOk); });
    connect(extra_, &QPushButton::clicked, this, [this] { Cmd200(kIdExtra); });
    // OK, Cancel, Help in this order whatever the style's order is. The extra
    // button has its place in the row, left of OK as far as Cancel is right
    // of it, so the sheet is always wide enough to hold it.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(extra_);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addWidget(help_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(stack_, 1);
    layout->addLayout(buttons);
}

TLPropertySheet::~TLPropertySheet() = default;

void TLPropertySheet::AddPage(TLPropertyPage* page) {
    pages_.push_back(page);
    stack_->addWidget(page);
    // Adding the first tab would emit currentChanged and activate, and so build, the page before
    // SetupWindow runs.
    const QSignalBlocker quiet(tabs_);
    tabs_->addTab(page->windowTitle());
}

void TLPropertySheet::RetitlePage(TLPropertyPage* page) {
    for (size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i] == page) tabs_->setTabText(int(i), page->windowTitle());
}

TLPropertyPage* TLPropertySheet::GetPage(int index) const {
    return index >= 0 && index < int(pages_.size()) ? pages_[size_t(index)] : nullptr;
}

bool TLPropertySheet::SetActivePage(int index) {
    if (!GetPage(index)) return false;
    // Picking the current page again does not run StoreData.
    if (index == current_) return true;
    // Leaving a page runs its check; a refusal keeps it.
    if (TLPropertyPage* leaving = GetPage(current_); leaving && !leaving->StoreData()) {
        const QSignalBlocker quiet(tabs_);
        // On a click the tab bar has already moved. It is put back with signals blocked so
        // OnTabChanged is not entered again.
        tabs_->setCurrentIndex(current_);
        return false;
    }
    current_ = index;
    TLPropertyPage* page = pages_[size_t(index)];
    // Build does nothing after its first call, so SetupPage runs once per page.
    page->Build();
    DialogControls::NameControls(page);
    stack_->setCurrentWidget(page);
    // Setting the tab from code would otherwise call SetActivePage again through OnTabChanged.
    const QSignalBlocker quiet(tabs_);
    tabs_->setCurrentIndex(index);
    return true;
}

void TLPropertySheet::OnTabChanged(int index) {
    SetActivePage(index);
}

void TLPropertySheet::Cmd200(int commandId) {
    // The page and the flag are recorded before any check, so they stay set even when a page
    // refuses and the sheet remains open.
    RememberCurrentPage();
    closedByExtra = commandId == kIdExtra;
    TLPropertyPage* page = GetPage(current_);
    if (page && !page->StoreData()) return;
    // Only pages that were built are asked; pages never shown are not consulted.
    for (TLPropertyPage* shown : pages_)
        if (shown->IsBuilt() && !shown->CanClose()) return;
    // OK and the extra button both end with kIdOk; only closedByExtra tells them apart.
    done(kIdOk);
}

QPushButton* TLPropertySheet::Button(int controlId) const {
    switch (controlId) {
    case kIdOk:
        return ok_;
    case kIdCancel:
        return cancel_;
    case kIdHelp:
        return help_;
    case kIdExtra:
        return extra_;
    default:
        return nullptr;
    }
}

bool TLPropertySheet::ShowHelp() {
    if (TLPropertyPage* page = GetPage(current_)) page->ShowHelp();
    // The help request always counts as handled, even with no current page.
    return true;
}

void TLPropertySheet::SetupWindow() {
    if (okCaption.HasText()) DialogControls::SetControlText(ok_, QtText::ToQString(okCaption));
    if (cancelCaption.HasText()) DialogControls::SetControlText(cancel_, QtText::ToQString(cancelCaption));
    // The text is set even when empty, and then the button is hidden.
    DialogControls::SetControlText(extra_, QtText::ToQString(extraCaption));
    extra_->setVisible(extraCaption.HasText());
    PlaceExtraButton();
    // A start page out of range falls back to page 0; with no pages, no page is activated.
    const int start = GetPage(startPage_) ? startPage_ : 0;
    if (GetPage(start)) SetActivePage(start);
}

void TLPropertySheet::Placed() {
    OrvDialogWindow::Placed();
    PlaceExtraButton();
}

void TLPropertySheet::resizeEvent(QResizeEvent* event) {
    OrvDialogWindow::resizeEvent(event);
    PlaceExtraButton();
}

void TLPropertySheet::PlaceExtraButton() {
    // The row places it; it only takes OK's size (which follows the font).
    if (!extraCaption.HasText()) return;
    const QSize size = ok_->sizeHint();
    // Changing the size only when it differs keeps resize events from causing repeated geometry
    // updates.
    if (extra_->minimumSize() != size || extra_->maximumSize() != size) extra_->setFixedSize(size);
}
