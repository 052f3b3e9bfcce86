/*
 * Draws the progress display on the status bar through a child widget stretched over it, shown by
 * DrawMessage and hidden by RepaintStatusBar. Each ProgressDisplay call stores the message, its
 * position, the bar's frame or its filled part, then PaintNow repaints at once; paintEvent draws
 * from those fields alone. A filter on the status bar's resize keeps the layer's size matching. A
 * cancellable wait uses a separate application-modal QProgressDialog whose canceled signal sets a
 * flag, which PollCancel returns after running pending events.
 */
#include "app/frame/StatusBarProgress.h"

#include "app/frame/DialogText.h"
#include "app/frame/NestedEvents.h"
#include "app/frame/QtText.h"
#include "core/LangString.h"
#include "platform/SystemColours.h"

#include <QEvent>
#include <QPainter>
#include <QProgressDialog>
#include <QStatusBar>

namespace {

// The program's Cancel of its progress boxes (the printing box's) and its name.
constexpr int kCancelDialogId = 4088;
constexpr int kCancelControl = 2;
constexpr int kProgramNameText = 3201;

QColor ToQColor(Colour colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

QRect ToQRect(const ProgressRect& r) {
    // ProgressRect holds edges and QRect takes width and height: {10, 2, 110, 14} becomes x 10, y
    // 2, 100 wide, 12 high.
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

} // namespace

StatusBarProgress::StatusBarProgress(QStatusBar* statusBar) : QWidget(statusBar), statusBar_(statusBar) {
    setObjectName(QStringLiteral("progress"));
    setFont(statusBar->font());
    setGeometry(statusBar->rect());
    statusBar->installEventFilter(this);
    hide();
}

StatusBarProgress::~StatusBarProgress() = default;

bool StatusBarProgress::GetArea(ProgressRect& client, int& lineHeight) {
    // While the status bar is hidden there is no area, and the caller gets false with client and
    // lineHeight untouched.
    if (!statusBar_->isVisible()) return false;
    client = ProgressRect{0, 0, statusBar_->width(), statusBar_->height()};
    lineHeight = fontMetrics().height();
    return true;
}

int StatusBarProgress::GetTextWidth(const CStringW& text) {
    return fontMetrics().horizontalAdvance(QtText::ToQString(text));
}

void StatusBarProgress::DrawMessage(const ProgressRect& client, const CStringW& message, int x, int y) {
    // A new message starts a new display: the layer takes the given area, any earlier bar and fill
    // are dropped, and raise puts it above the status bar's own children.
    setGeometry(ToQRect(client));
    message_ = message;
    messageX_ = x;
    messageY_ = y;
    bar_ = ProgressRect();
    filled_ = ProgressRect();
    show();
    raise();
    PaintNow();
}

void StatusBarProgress::DrawBarFrame(const ProgressRect& bar) {
    bar_ = bar;
    // A new frame empties the fill, so a FillBar must follow it for anything to show inside.
    filled_ = ProgressRect();
    PaintNow();
}

void StatusBarProgress::FillBar(const ProgressRect& filled) {
    filled_ = filled;
    PaintNow();
}

// Clears every field and hides the layer; update on the status bar then repaints the texts the
// layer covered.
void StatusBarProgress::RepaintStatusBar() {
    message_.Clear();
    bar_ = ProgressRect();
    filled_ = ProgressRect();
    hide();
    statusBar_->update();
}

void StatusBarProgress::ShowCancel(bool shown, const CStringW& message) {
    // Any earlier box is removed and cancelled_ reset first, so a call with shown false only ends
    // the wait.
    if (cancelBox_) {
        cancelBox_->hide();
        delete cancelBox_;
        cancelBox_ = nullptr;
    }
    cancelled_ = false;
    if (!shown) return;
    cancelBox_ = new QProgressDialog(QtText::ToQString(message),
                                     DialogText::Get(kCancelDialogId, kCancelControl), 0, 0, window());
    cancelBox_->setObjectName(QStringLiteral("progressCancel"));
    cancelBox_->setWindowTitle(QtText::ToQString(LoadLangString(kProgramNameText)));
    // Range 0 to 0 makes a busy indicator; auto close and reset off keep the box up until
    // ShowCancel removes it, and a minimum duration of 0 shows it at once instead of after Qt's
    // delay.
    cancelBox_->setWindowModality(Qt::ApplicationModal);
    cancelBox_->setAutoClose(false);
    cancelBox_->setAutoReset(false);
    cancelBox_->setMinimumDuration(0);
    connect(cancelBox_, &QProgressDialog::canceled, this, [this] { cancelled_ = true; });
    cancelBox_->show();
}

bool StatusBarProgress::PollCancel() {
    // Pending events run here so a click on Cancel can reach the canceled signal while the
    // caller's work loop holds the thread.
    NestedEvents::Process();
    return cancelled_;
}

void StatusBarProgress::PaintNow() {
    // Long work does not return to the event loop before it ends.
    if (isVisible()) repaint();
}

bool StatusBarProgress::eventFilter(QObject* watched, QEvent* event) {
    // On each resize of the status bar the layer takes its whole rectangle again.
    if (watched == statusBar_ && event->type() == QEvent::Resize) setGeometry(statusBar_->rect());
    return QWidget::eventFilter(watched, event);
}

void StatusBarProgress::paintEvent(QPaintEvent*) {
    const SystemColours& colours = CurrentSystemColours();
    const QColor face = ToQColor(colours.Get(SystemColours::kButtonFace));
    QPainter painter(this);
    // The button face covers the whole layer, hiding the status bar's texts while it is shown.
    painter.fillRect(rect(), face);
    painter.setPen(ToQColor(colours.Get(SystemColours::kButtonText)));
    const QFontMetrics metrics = fontMetrics();
    painter.setClipRect(rect());
    // messageY_ is the text's top; adding the ascent gives the baseline drawText expects.
    painter.drawText(messageX_, messageY_ + metrics.ascent(), QtText::ToQString(message_));
    // A bar frame is drawn only with a positive width: white inside and outlined in the face
    // colour, the outline shrunk by one pixel so it stays within the bar.
    if (!bar_.IsZero() && bar_.right > bar_.left) {
        const QRect bar = ToQRect(bar_);
        painter.fillRect(bar, Qt::white);
        painter.setPen(face);
        painter.drawRect(bar.adjusted(0, 0, -1, -1));
    }
    // The fill needs both a width and a height and is painted over the white bar.
    if (filled_.right > filled_.left && filled_.bottom > filled_.top)
        painter.fillRect(ToQRect(filled_), ToQColor(colours.Get(SystemColours::kActiveCaption)));
}
