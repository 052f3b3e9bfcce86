/*
 * Shows and drives the program's input line. The constructor builds the font from the settings'
 * font name at the zoom and sets the left margin from it. It registers the WindowTestoIns as the
 * cell editor and as the proposal target, keeping the earlier ones so the destructor can put them
 * back. Paint, mouse and key events go to the editor, which calls back through the display methods
 * to measure text, repaint, move the capture and show menus. Each key goes to RunKeyCommand first;
 * only keys it does not take reach the editing keys or character input.
 */
#include "app/frame/InputLineWidget.h"

#include "app/frame/QtText.h"
#include "app/frame/ShBaseClient.h"
#include "document/DocumentHost.h"
#include "grid/ODTView.h"
#include "grid/WindowMenuBuilder.h"
#include "platform/GridHost.h"
#include "services/CaretManager.h"
#include "services/CommandState.h"
#include "services/ProgramSettings.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kPoints = 10;

} // namespace

InputLineWidget::InputLineWidget(QWidget* parent)
    : QWidget(parent), editor_(std::make_unique<WindowTestoIns>()) {
    setObjectName(QStringLiteral("inputLine"));
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_InputMethodEnabled);
    const ProgramSettings& settings = CurrentProgramSettings();
    font_ = QFont(QtText::ToQString(settings.FontName));
    // The zoom is a percentage: at 150 the font is 10 * 150 / 100 = 15 points.
    font_.setPointSizeF(kPoints * settings.Zoom / 100.0);
    const QFontMetrics metrics(font_);
    // The text starts 2 pixels right of the margin, and the separator line is drawn 5 pixels left
    // of it.
    margin_ = 6 * metrics.maxWidth();
    editor_->SetDisplay(this);
    previousEditor_ = SetCellEditor(editor_.get());
    previousProposal_ = SetCellEditorProposal(editor_.get());
}

InputLineWidget::~InputLineWidget() {
    // The caret goes first, then the display link. The editor and the proposal target are put back
    // only while they still point at this editor, so one set by a later window stays in place.
    if (CaretManager* caret = GetCaretManager()) caret->DestroyFor(this);
    editor_->SetDisplay(nullptr);
    if (GetCellEditorProposal() == editor_.get()) SetCellEditorProposal(previousProposal_);
    if (GetCellEditor() == editor_.get()) SetCellEditor(previousEditor_);
}

QSize InputLineWidget::sizeHint() const {
    const QFontMetrics metrics(font_);
    // One font line plus its leading plus 5 pixels of padding; the width is a fixed 200.
    return QSize(200, metrics.height() + metrics.leading() + 5);
}

int InputLineWidget::TextWidth(const CStringW& text) {
    return QFontMetrics(font_).horizontalAdvance(QtText::ToQString(text));
}

void InputLineWidget::Beep() {
    QApplication::beep();
}

void InputLineWidget::SetIBeam(bool iBeam) {
    setCursor(iBeam ? Qt::IBeamCursor : Qt::ArrowCursor);
}

void InputLineWidget::SetCapture(bool capture) {
    // Qt keeps the mouse with the pressed widget; grabbing only matters for
    // a capture started without a press.
    if (!capture && QWidget::mouseGrabber() == this) releaseMouse();
}

// Every command starts enabled, and the editor's command table may turn it off. Returns the chosen
// command number, or 0 when the menu is dismissed.
int InputLineWidget::TrackPopup(const std::vector<int>& commands, int x, int y) {
    QMenu menu(this);
    for (const int command : commands) {
        QAction* action = menu.addAction(QtText::ToQString(WindowMenuBuilder::CommandText(command)));
        action->setData(command);
        CommandState state;
        state.enabled = true;
        editor_->GetCommandTable().Enable(command, state);
        action->setEnabled(state.enabled);
    }
    const QAction* chosen = menu.exec(mapToGlobal(QPoint(x, y)));
    return chosen ? chosen->data().toInt() : 0;
}

void InputLineWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().windowText().color());
    painter.drawLine(0, 0, width(), 0);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(margin_ - 5, 0, margin_ - 5, height());
    painter.setFont(font_);
    const QFontMetrics metrics(font_);
    int left = 0;
    int band = 0;
    // The editor fills in the highlight's pixel left edge and width; a width of 0 means no
    // selection.
    editor_->SelectionBand(left, band);
    if (band > 0) painter.fillRect(left, 0, band, height(), palette().highlight());
    painter.setPen(palette().text().color());
    const QString text = QtText::ToQString(editor_->GetText());
    if (!text.isEmpty()) painter.drawText(margin_ + 2, 2 + metrics.ascent(), text);
    if (band > 0) {
        // The selected characters are drawn again on the highlight.
        painter.setClipRect(left, 0, band, height());
        painter.setPen(palette().highlightedText().color());
        painter.drawText(margin_ + 2, 2 + metrics.ascent(), text);
    }
}

void InputLineWidget::Repaint() {
    update();
    PlaceCaret();
}

void InputLineWidget::PlaceCaret() {
    CaretManager* caret = GetCaretManager();
    if (!caret) return;
    // Outside an edit, or while the caret is in the info pane, the caret is hidden, but only if
    // this window owns it; a caret owned by another window is left alone.
    if (editor_->IsEditing() && !editor_->IsCaretInInfoPane())
        caret->Show(this, height(), editor_->CaretX(), 0, false);
    else if (caret->GetOwner() == this)
        caret->Hide();
}

void InputLineWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        editor_->LButtonDown(int(event->position().x()));
    else if (event->button() == Qt::RightButton)
        editor_->RButtonDown(int(event->position().x()), int(event->position().y()));
}

void InputLineWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    editor_->MouseMove(p.x(), rect().contains(p));
}

void InputLineWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) editor_->LButtonUp();
}

void InputLineWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        editor_->LButtonDblClk(int(event->position().x()));
}

// C, X and V map to commands only with Control, and Space only with Shift. While editing, a
// command the editor's table handles runs in the editor. Otherwise it goes to the client's
// runCommand hook, or to RouteCommand when there is no hook. Returns true for any mapped key, even
// when no client exists, so the key is not processed further.
bool InputLineWidget::RunKeyCommand(QKeyEvent* event) {
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    int command = 0;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        command = ODTView::kCmdEnter;
        break;
    case Qt::Key_Backtab:
        command = 2538;
        break;
    case Qt::Key_Escape:
        command = WindowTestoIns::kCmdEsc;
        break;
    case Qt::Key_Up:
        command = 2527;
        break;
    case Qt::Key_Down:
        command = 2529;
        break;
    case Qt::Key_F6:
        command = WindowTestoIns::kCmdExecute;
        break;
    case Qt::Key_C:
        command = control ? WindowTestoIns::kCmdCopy : 0;
        break;
    case Qt::Key_X:
        command = control ? WindowTestoIns::kCmdCut : 0;
        break;
    case Qt::Key_V:
        command = control ? WindowTestoIns::kCmdPaste : 0;
        break;
    case Qt::Key_Space:
        command = shift ? WindowTestoIns::kCmdSpace : 0;
        break;
    default:
        break;
    }
    if (command == 0) return false;
    if (editor_->IsEditing() && editor_->GetCommandTable().HasHandler(command)) {
        editor_->RunCommand(command);
        return true;
    }
    if (ShBaseClient* client = GetClient()) {
        const auto& run = client->GetHooks().runCommand;
        if (run)
            run(command);
        else
            client->RouteCommand(command);
    }
    // Back to the grid once the line's edit ended.
    if (!editor_->IsEditing())
        if (ODTView* view = editor_->GetView()) view->Host().SetFocus();
    return true;
}

void InputLineWidget::keyPressEvent(QKeyEvent* event) {
    if (RunKeyCommand(event)) return;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    static constexpr std::pair<int, int> kKeys[] = {
        {Qt::Key_Backspace, WindowTestoIns::kKeyBackspace}, {Qt::Key_End, WindowTestoIns::kKeyEnd},
        {Qt::Key_Home, WindowTestoIns::kKeyHome},           {Qt::Key_Left, WindowTestoIns::kKeyLeft},
        {Qt::Key_Right, WindowTestoIns::kKeyRight},         {Qt::Key_Delete, WindowTestoIns::kKeyDelete},
    };
    // These keys act only while editing. With Control, only Left and Right do anything (word
    // moves, extended with Shift); the others are swallowed.
    for (const auto& [qtKey, key] : kKeys)
        if (event->key() == qtKey && editor_->IsEditing()) {
            if (event->modifiers() & Qt::ControlModifier) {
                if (qtKey == Qt::Key_Right)
                    editor_->RunCommand(shift ? WindowTestoIns::kCmdExtendWordRight
                                              : WindowTestoIns::kCmdWordRight);
                if (qtKey == Qt::Key_Left)
                    editor_->RunCommand(shift ? WindowTestoIns::kCmdExtendWordLeft
                                              : WindowTestoIns::kCmdWordLeft);
                return;
            }
            editor_->KeyDown(key, shift);
            return;
        }
    const QString text = event->text();
    // Control characters (below 0x20) and any key outside an edit get Qt's default handling.
    if (!editor_->IsEditing() || text.isEmpty() || text.at(0).unicode() < 0x20) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A keypad period is flagged so the editor can treat it as the decimal key. Each character of
    // the event's text is sent with a repeat count of 1.
    const int lastKey = (event->modifiers() & Qt::KeypadModifier) && event->key() == Qt::Key_Period
                            ? WindowTestoIns::kKeyDecimal
                            : 0;
    for (const QChar c : text)
        editor_->EvChar(char16_t(c.unicode()), 1, lastKey);
}
