#include "app/frame/OrvDialogWindow.h"

#include "app/frame/DialogControls.h"
#include "app/frame/DialogText.h"
#include "app/frame/QtText.h"
#include "app/frame/ShBaseFrame.h"
#include "core/LangString.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include <xcb/xcb.h>

namespace {

std::function<void(int)>& DefaultHelpOpener() {
    static std::function<void(int)> opener;
    return opener;
}

// The frame as the window system has it now (the widget keeps the first one
// it read); null while there is none.
QMargins MarginsOf(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

// A frame read while the window manager is still putting it together (the
// window reparented into a frame not sized yet) has negative sides.
bool Framed(const QMargins& margins) {
    return !margins.isNull() && margins.left() >= 0 && margins.top() >= 0 && margins.right() >= 0 &&
           margins.bottom() >= 0;
}

} // namespace

OrvDialogWindow::OrvDialogWindow(QWidget* parent, int dialogId) : QDialog(parent), dialogId_(dialogId) {
    setWindowTitle(Text(0));
}

OrvDialogWindow::~OrvDialogWindow() = default;

std::function<void(int)> OrvDialogWindow::SetDefaultHelpOpener(std::function<void(int)> opener) {
    std::function<void(int)> previous = std::move(DefaultHelpOpener());
    DefaultHelpOpener() = std::move(opener);
    return previous;
}

bool OrvDialogWindow::OpenProgramHelp(int topic) {
    if (!DefaultHelpOpener()) return false;
    DefaultHelpOpener()(topic);
    return true;
}

int OrvDialogWindow::Run() {
    return exec();
}

bool OrvDialogWindow::HasHelp() const {
    return helpOpener_ || DefaultHelpOpener();
}

bool OrvDialogWindow::ShowHelp() {
    const std::function<void(int)>& opener = helpOpener_ ? helpOpener_ : DefaultHelpOpener();
    if (!opener) return false;
    opener(helpTopic);
    return true;
}

int OrvDialogWindow::MessageBox(const CStringW& text, const CStringW& caption) {
    QMessageBox box(QMessageBox::NoIcon, QtText::ToQString(caption), QtText::ToQString(text), QMessageBox::Ok,
                    this);
    box.exec();
    return kIdOk;
}

void OrvDialogWindow::SetWindowCaption(const CStringW& text) {
    setWindowTitle(QtText::ToQString(text));
}

QWidget* OrvDialogWindow::Item(int controlId) const {
    return findChild<QWidget*>(QString::number(controlId));
}

QString OrvDialogWindow::Text(int controlId) const {
    return DialogText::Get(dialogId_, controlId);
}

QPushButton* OrvDialogWindow::MakeButton(int controlId, int result) {
    auto* button = new QPushButton(this);
    DialogControls::SetControlText(button, Text(controlId));
    Number(button, controlId);
    // Assistive tools name a button by its caption; "?" alone says nothing.
    if (controlId == kIdHelp)
        button->setAccessibleName(QtText::WithoutMnemonics(QtText::ToQString(LoadLangString(kHelpText))));
    button->setAutoDefault(false);
    if (controlId == kIdHelp)
        connect(button, &QPushButton::clicked, this, [this] { ShowHelp(); });
    else if (controlId == kIdCancel && result < 0)
        connect(button, &QPushButton::clicked, this, &OrvDialogWindow::reject);
    else if (result >= 0)
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    return button;
}

QLabel* OrvDialogWindow::MakeLabel(int captionId, QWidget* buddy) {
    QLabel* label = DialogControls::MakeLabel(this, Text(captionId), buddy);
    label->setObjectName(QStringLiteral("label") + QString::number(captionId));
    return label;
}

void OrvDialogWindow::Number(QWidget* control, int controlId) {
    control->setObjectName(QString::number(controlId));
}

void OrvDialogWindow::setVisible(bool visible) {
    if (visible && !setUp_) {
        setUp_ = true;
        SetupWindow();
    }
    // Labels may have changed their texts since the last showing.
    if (visible) DialogControls::NameControls(this);
    QDialog::setVisible(visible);
    if (visible && !placed_) {
        placed_ = true;
        Placed();
    }
}

void OrvDialogWindow::Placed() {
    asked_.push_back(geometry().topLeft());
    if (const ShBaseFrame* frame = GetMainFrame(); frame && frame->isVisible()) {
        const QRect current = frameGeometry();
        const QRect fitted = frame->FitRectInFrame(current);
        if (fitted != current) {
            move(fitted.topLeft());
            asked_.push_back(geometry().topLeft());
        }
    }
    FitSizeToScreen();
    KeepOnScreen();
}

QScreen* OrvDialogWindow::ScreenForPlacing() const {
    // First on its owner's screen; later on the one the user may have moved
    // it to.
    if (!kept_ && parentWidget()) return parentWidget()->window()->screen();
    return screen();
}

QMargins OrvDialogWindow::FrameMargins() const {
    const QMargins own = MarginsOf(*this);
    if (Framed(own)) return own;
    // Not framed yet: the window manager will frame it about as it framed its
    // owner (a maximised owner has no border), corrected when the frame comes.
    const QMargins owner = parentWidget() ? MarginsOf(*parentWidget()->window()) : QMargins();
    return Framed(owner) ? owner : QMargins();
}

void OrvDialogWindow::FitSizeToScreen() {
    QLayout* box = layout();
    const QScreen* screen = ScreenForPlacing();
    if (!box || !screen) return;
    const QSize room = screen->availableGeometry().size().shrunkBy(FrameMargins());
    // While not limited, the minimum is the layout's or the dialog's own.
    const QSize needed =
        limited_ ? box->totalMinimumSize() : box->totalMinimumSize().expandedTo(minimumSize());
    if (needed.width() <= room.width() && needed.height() <= room.height()) {
        if (!limited_) return;
        // The content fits again: the layout sizes the dialog as before.
        limited_ = false;
        setMinimumSize(0, 0);
        box->invalidate();
        box->activate();
        return;
    }
    // A minimum of our own, which the layout keeps; the content shares what
    // there is, the largest part giving first, so the row of buttons stays.
    limited_ = true;
    setMinimumSize(needed.boundedTo(room));
    if (width() > room.width() || height() > room.height()) resize(size().boundedTo(room));
}

void OrvDialogWindow::KeepOnScreen() {
    const QScreen* screen = ScreenForPlacing();
    if (!screen || keeping_) return;
    keeping_ = true;
    const QRect area = screen->availableGeometry();
    const QMargins margins = FrameMargins();
    const QRect frame = geometry().marginsAdded(margins);
    QPoint shift;
    if (frame.right() > area.right()) shift.setX(area.right() - frame.right());
    if (frame.left() + shift.x() < area.left()) shift.setX(area.left() - frame.left());
    if (frame.bottom() > area.bottom()) shift.setY(area.bottom() - frame.bottom());
    if (frame.top() + shift.y() < area.top()) shift.setY(area.top() - frame.top());
    if (!shift.isNull()) {
        move(pos() + shift);
        asked_.push_back(geometry().topLeft());
    }
    keptMargins_ = margins;
    kept_ = true;
    keeping_ = false;
}

bool OrvDialogWindow::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    // The layout has just sized the dialog for what it shows now.
    if (event->type() == QEvent::LayoutRequest && placed_ && isVisible()) {
        FitSizeToScreen();
        KeepOnScreen();
    }
    return handled;
}

void OrvDialogWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (placed_ && isVisible()) KeepOnScreen();
}

void OrvDialogWindow::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    // The window manager may carry out a move the dialog asked for after
    // framing it elsewhere: a place of the dialog's own is looked at again.
    const bool asked =
        event->spontaneous() && std::find(asked_.begin(), asked_.end(), event->pos()) != asked_.end();
    KeepOnScreenInNewFrame(asked);
}

void OrvDialogWindow::KeepOnScreenInNewFrame(bool always) {
    // Never against a move of the user's: only a frame other than the one
    // the dialog was kept in calls for it.
    if (placed_ && isVisible() && (always || FrameMargins() != keptMargins_)) {
        FitSizeToScreen();
        KeepOnScreen();
    }
}

bool OrvDialogWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    // The window manager gives the frame (its extents, the window moved into
    // it) without a move of the window itself, before or after mapping it.
    // Checked once Qt has taken the news in.
    if (eventType == "xcb_generic_event_t") {
        const auto* xcbEvent = static_cast<const xcb_generic_event_t*>(message);
        const uint8_t type = xcbEvent->response_type & 0x7f;
        if ((type == XCB_PROPERTY_NOTIFY || type == XCB_CONFIGURE_NOTIFY || type == XCB_REPARENT_NOTIFY) &&
            !frameCheckPending_) {
            frameCheckPending_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    frameCheckPending_ = false;
                    KeepOnScreenInNewFrame(false);
                },
                Qt::QueuedConnection);
        }
    }
    return QDialog::nativeEvent(eventType, message, result);
}

void OrvDialogWindow::reject() {
    done(cancelResult_);
}

void OrvDialogWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        ShowHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}

void OrvDialogWindow::LayOutWithButtonColumn(QLayout* body, QPushButton* ok) {
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(MakeButton(kIdCancel));
    buttons->addWidget(MakeButton(kIdHelp));
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
}
