/*
 * Implements the dialog base: a program-wide help opener in a function-local static, and a
 * per-dialog one that takes precedence. Buttons and labels are named after their control numbers,
 * and setVisible drives a one-time setup and placement. ScreenPlacement hears of every showing,
 * layout request, resize, move and native event, so it can keep the dialog on the screen. Results
 * are dialog numbers; reject ends with the cancel result, not Qt's Rejected.
 */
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

namespace {

std::function<void(int)>& DefaultHelpOpener() {
    static std::function<void(int)> opener;
    return opener;
}

} // namespace

OrvDialogWindow::OrvDialogWindow(QWidget* parent, int dialogId)
    : QDialog(parent), dialogId_(dialogId), placement_(*this) {
    setWindowTitle(Text(0));
}

OrvDialogWindow::~OrvDialogWindow() = default;

std::function<void(int)> OrvDialogWindow::SetDefaultHelpOpener(std::function<void(int)> opener) {
    // The old opener is moved out first so the caller can put it back later.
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
    // The dialog's own opener wins; the program's is used only when the dialog has none.
    const std::function<void(int)>& opener = helpOpener_ ? helpOpener_ : DefaultHelpOpener();
    if (!opener) return false;
    opener(helpTopic);
    return true;
}

int OrvDialogWindow::MessageBox(const CStringW& text, const CStringW& caption) {
    QMessageBox box(QMessageBox::NoIcon, QtText::ToQString(caption), QtText::ToQString(text), QMessageBox::Ok,
                    this);
    box.exec();
    // The box offers only OK, so kIdOk is returned whatever closed it.
    return kIdOk;
}

void OrvDialogWindow::SetWindowCaption(const CStringW& text) {
    setWindowTitle(QtText::ToQString(text));
}

QWidget* OrvDialogWindow::Item(int controlId) const {
    // Number sets the object name to the control number as text, so findChild finds the control
    // among children at any depth.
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
    // Help opens the topic and keeps the dialog open. Cancel with a negative result goes through
    // reject and so gives the cancel result. Other buttons end the dialog with their result when
    // it is not negative, and otherwise get no handler here.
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
    // setUp_ lets SetupWindow run only once, before the first showing, however often the dialog is
    // shown again.
    if (visible && !setUp_) {
        setUp_ = true;
        SetupWindow();
    }
    // Labels may have changed their texts since the last showing.
    if (visible) DialogControls::NameControls(this);
    QDialog::setVisible(visible);
    // Placement waits until after QDialog::setVisible, so Qt has already chosen the first
    // position.
    if (visible && !placed_) {
        placed_ = true;
        Placed();
    }
}

void OrvDialogWindow::Placed() {
    placement_.Shown();
    if (const ShBaseFrame* frame = GetMainFrame(); frame && frame->isVisible()) {
        // Over a visible main frame, the dialog is moved only when fitting it into the frame
        // changed its rectangle; Keep then holds it on the screen.
        const QRect current = frameGeometry();
        const QRect fitted = frame->FitRectInFrame(current);
        if (fitted != current) placement_.Move(fitted.topLeft());
    }
    placement_.Keep();
}

bool OrvDialogWindow::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    // The base handles the event first, so Keep sees the size the new layout asks for.
    if (event->type() == QEvent::LayoutRequest) placement_.Keep();
    return handled;
}

void OrvDialogWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    placement_.Resized();
}

void OrvDialogWindow::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    placement_.Moved(*event);
}

bool OrvDialogWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    placement_.NativeEvent(eventType, message);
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
