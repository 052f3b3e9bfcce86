/*
 * Draws the caret as a small child widget filled with the system window-text colour, placed on the
 * owner's widget. Create makes the hidden mark, then Show makes it visible and starts the blink
 * timer. Blink toggles the mark's visibility while shown_ holds, and Hide and Destroy stop the
 * timer.
 */
#include "app/frame/QtCaretDisplay.h"

#include "app/frame/WidgetCaretWindow.h"
#include "platform/SystemColours.h"

#include <QApplication>

namespace {

// The window system's thin border is one pixel.
constexpr int kBorderWidth = 1;

} // namespace

QtCaretDisplay::QtCaretDisplay() {
    QObject::connect(&blink_, &QTimer::timeout, [this] { Blink(); });
}

QtCaretDisplay::~QtCaretDisplay() {
    Destroy();
}

// A CaretWindow that is itself a widget is used directly; otherwise a WidgetCaretWindow supplies
// its widget.
QWidget* QtCaretDisplay::WidgetOf(CaretWindow& window) {
    if (auto* widget = dynamic_cast<QWidget*>(&window)) return widget;
    if (auto* named = dynamic_cast<WidgetCaretWindow*>(&window)) return named->GetWidget();
    return nullptr;
}

int QtCaretDisplay::GetBorderWidth() const {
    return kBorderWidth;
}

// Any earlier mark is destroyed first, so at most one mark exists. A window with no widget leaves
// no caret at all.
void QtCaretDisplay::Create(CaretWindow& window, int width, int height) {
    Destroy();
    QWidget* owner = WidgetOf(window);
    if (!owner) return;
    mark_ = new QWidget(owner);
    mark_->setObjectName(QStringLiteral("caret"));
    mark_->setAttribute(Qt::WA_TransparentForMouseEvents);
    mark_->setAutoFillBackground(true);
    QPalette palette = mark_->palette();
    const Colour text = CurrentSystemColours().Get(SystemColours::kWindowText);
    palette.setColor(QPalette::Window, QColor(text.red, text.green, text.blue));
    mark_->setPalette(palette);
    mark_->resize(width, height);
    mark_->hide();
}

// Show works only for the window the mark was created on. The timer fires at half the flash time,
// so one full on-off cycle lasts one flash time; for example, 1000 ms toggles every 500 ms.
void QtCaretDisplay::Show(CaretWindow& window) {
    if (!mark_ || mark_->parentWidget() != WidgetOf(window)) return;
    shown_ = true;
    mark_->show();
    mark_->raise();
    const int flash = QApplication::cursorFlashTime();
    // A flash time of 0 or less means the caret does not blink.
    if (flash > 0)
        blink_.start(flash / 2);
    else
        blink_.stop();
}

void QtCaretDisplay::SetPosition(int x, int y) {
    if (mark_) mark_->move(x, y);
}

void QtCaretDisplay::Hide() {
    shown_ = false;
    blink_.stop();
    if (mark_) mark_->hide();
}

// mark_ is a QPointer, so if the owner already deleted the mark with itself, mark_ is null here
// and the delete does nothing.
void QtCaretDisplay::Destroy() {
    Hide();
    delete mark_.data();
    mark_ = nullptr;
}

void QtCaretDisplay::Blink() {
    if (mark_ && shown_) mark_->setVisible(!mark_->isVisible());
}
