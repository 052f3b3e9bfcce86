#include "app/frame/DlgModificaTestoCella.h"

#include "app/frame/QtText.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The template's layout in pixels: the edit above a row of buttons.
constexpr int kWidth = 420;
constexpr int kHeight = 240;
constexpr int kMargin = 8;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 28;

} // namespace

DlgModificaTestoCella::DlgModificaTestoCella(QWidget* parent, const CStringW& initialText)
    : OrvDialogWindow(parent, kDialogId), text(initialText), edit_(new QPlainTextEdit(this)),
      ok_(MakeButton(kIdOk)), cancel_(MakeButton(kIdCancel)), help_(MakeButton(kIdHelp)) {
    helpTopic = kHelpTopic;
    Number(edit_, kControlText);
    // The text is all the dialog holds: it goes by the dialog's caption.
    edit_->setAccessibleName(windowTitle());
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, [this] {
        const QRect place = geometry();
        rect = PixelRect::FromSize(place.x(), place.y(), place.width(), place.height());
        text = QtText::FromQString(edit_->toPlainText());
        done(kIdOk);
    });
    // Placed by hand: the resizing rule moves the buttons, it does not lay them out.
    resize(kWidth, kHeight);
    const int buttonsTop = kHeight - kMargin - kButtonHeight;
    edit_->setGeometry(kMargin, kMargin, kWidth - 2 * kMargin, buttonsTop - 2 * kMargin);
    int left = kMargin;
    for (QPushButton* button : {ok_, cancel_, help_}) {
        button->setGeometry(left, buttonsTop, kButtonWidth, kButtonHeight);
        left += kButtonWidth + kMargin;
    }
    setSizeGripEnabled(true);
    setMinimumSize(3 * (kButtonWidth + kMargin) + kMargin, 3 * kButtonHeight);
}

QPushButton* DlgModificaTestoCella::Button(int controlId) const {
    if (controlId == kIdOk) return ok_;
    if (controlId == kIdCancel) return cancel_;
    if (controlId == kIdHelp) return help_;
    return nullptr;
}

void DlgModificaTestoCella::SetupWindow() {
    if (text.HasText()) edit_->setPlainText(QtText::ToQString(text));
    marginWidth_ = width() - edit_->width();
    marginHeight_ = height() - edit_->height();
    buttonsFromBottom_ = height() - ok_->y();
    measured_ = true;
    // Selected, so that typing replaces the value as typing into a cell does;
    // a click or an arrow key keeps it for editing.
    edit_->selectAll();
    edit_->setFocus();
}

void DlgModificaTestoCella::Placed() {
    OrvDialogWindow::Placed();
    if (rect.Width() > 0) setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
}

void DlgModificaTestoCella::resizeEvent(QResizeEvent* event) {
    OrvDialogWindow::resizeEvent(event);
    if (!measured_) return;
    edit_->resize(std::max(0, width() - marginWidth_), std::max(0, height() - marginHeight_));
    for (QPushButton* button : {ok_, cancel_, help_})
        button->move(button->x(), height() - buttonsFromBottom_);
}
