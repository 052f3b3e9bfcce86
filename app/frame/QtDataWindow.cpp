/*
 * A Qt widget that shows one document's data views inside a Pr2MDIChild frame and is the client of
 * a QtGridHost that fills it. The host's paint, mouse, wheel, scroll, key and focus events are
 * passed to the current ODTView once one of its units has been opened. Activation, the window
 * caption, accelerators, popup menus and the command chain are tied to the ShBaseClient's hooks.
 * The window's life is tied to the document: DetachDocument drops it before the document's units
 * go. The destructor either renumbers the document's remaining windows or, when this was the last
 * one, asks the document list to close the document.
 */
#include "app/frame/QtDataWindow.h"

#include "app/Pr2App.h"
#include "app/frame/Pr2MDIChild.h"
#include "app/frame/ShBaseClient.h"
#include "services/CommandRouter.h"
#include "services/ProgramSettings.h"
#include "document/DocumentCommandScope.h"
#include "document/DocumentList.h"
#include "document/DocumentSaver.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "grid/DocumentCommandTable.h"
#include "grid/FontCache.h"
#include "grid/GridViewList.h"
#include "grid/GridWindowList.h"
#include "grid/LogicCommandTarget.h"
#include "grid/ODTView.h"
#include "platform/qt/QtGridHost.h"

#include "app/frame/DeferredDeletion.h"
#include "app/frame/AcceleratorKeys.h"
#include "app/frame/QtText.h"
#include "grid/WindowMenuBuilder.h"
#include "grid/WindowTestoIns.h"
#include "services/CaretManager.h"

#include <QMenu>

#include <QResizeEvent>
#include <QShortcut>
#include <algorithm>

namespace {

// The global window and view lists are downcast to their grid types without a check.
GridWindowList* Windows() {
    return static_cast<GridWindowList*>(GetWindowList());
}

GridViewList* Views() {
    return static_cast<GridViewList*>(GetViewList());
}

// Counts as not busy when no application object exists.
bool IsBusy() {
    Pr2App* app = GetApplication();
    return app && app->IsBusy();
}

} // namespace

// The document links exist only when a document is given, so every later use either checks them or
// is skipped when the document is null.
QtDataWindow::QtDataWindow(ShBaseClient& client, OrvCartella* document, QWidget* parent)
    : QWidget(parent), client_(client), document_(document), host_(new QtGridHost(this)), caretWindow_(host_) {
    host_->SetClient(this);
    if (document_) {
        logicLink_ = std::make_unique<LogicCommandTarget>(document_->GetAction());
        documentLink_ = std::make_unique<DocumentCommandTable>(
            *document_, IsBusy, [this](OrvCartella& doc) { client_.OpenDocumentWindow(&doc, 1); });
    }
    RegisterCommands();
}

// Order matters. The caret and the host's client link are dropped while the window is still
// intact, then the window leaves the window list and its views are deleted, and only then is the
// document either kept for its other windows, renumbered, or closed.
QtDataWindow::~QtDataWindow() {
    view_ = nullptr;
    if (CaretManager* caret = GetCaretManager()) caret->DestroyFor(&caretWindow_);
    host_->SetClient(nullptr);
    if (GetClient() == &client_ && client_.GetHooks().clearInfoPane) client_.GetHooks().clearInfoPane();
    if (GridWindowList* windows = Windows()) windows->Remove(this);
    if (GridViewList* views = Views()) views->DeleteViewsOfWindow(this);
    OrvCartella* document = document_;
    document_ = nullptr;
    if (!document) return;
    GridWindowList* windows = Windows();
    if (windows && windows->CountDocumentWindows(document) > 0)
        windows->RenumberDocumentWindows(document);
    else if (DocumentList* documents = GetDocumentList())
        documents->CloseDocument(document);
}

// Next and previous window are enabled only while more than one grid window exists.
void QtDataWindow::RegisterCommands() {
    commands_.SetHandler(kCmdClose, [this] { CmdClose(); });
    const auto moreThanOne = [](CommandState& state) {
        const GridWindowList* windows = Windows();
        state.enabled = windows && windows->Count() > 1;
    };
    commands_.SetEnabler(kCmdNextWindow, moreThanOne);
    commands_.SetEnabler(kCmdPreviousWindow, moreThanOne);
}

Pr2MDIChild* QtDataWindow::GetChild() const {
    // The child frame holds this window as its widget (through a scroll-less
    // viewport parent in some styles), so walk up to it.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* child = dynamic_cast<Pr2MDIChild*>(w)) return child;
    return nullptr;
}

OrvDataView* QtDataWindow::GetCurrentView() const {
    return view_;
}

GridHost& QtDataWindow::Host() {
    return *host_;
}

const void* QtDataWindow::GetFrame() const {
    return GetChild();
}

// Out is reset first, so a window without a frame reports default placement. The normal geometry
// is used even while maximised or minimised. For example, x 10, y 20 and 300×200 gives right 310
// and bottom 220.
void QtDataWindow::GetPlacement(DataWindowPlacement& out) const {
    out = DataWindowPlacement();
    const Pr2MDIChild* child = GetChild();
    if (!child) return;
    out.maximized = child->isMaximized();
    out.minimized = child->isMinimized();
    const QRect r = child->GetNormalGeometry();
    out.left = r.x();
    out.top = r.y();
    out.right = r.x() + r.width();
    out.bottom = r.y() + r.height();
}

// Opening a unit

ODTView* QtDataWindow::OpenDataUnitView(const DataUnitPosition& requested) {
    // Needs a document and an existing unit, and returns null otherwise. The unit is marked shown
    // even if no view can be made.
    if (!document_) return nullptr;
    OrvDataUnit* unit = document_->FindUnit(requested.unitId);
    if (!unit) return nullptr;
    unit->SetShown(true);

    DataUnitPosition position = requested;
    GridViewList* views = Views();
    // An existing view of this unit in this window is reused. A new one is made only when none
    // exists and the document has a table for the unit.
    auto* view = views ? dynamic_cast<ODTView*>(views->FindView(unit, this)) : nullptr;
    if (!view && views) {
        ODTabDati* table = document_->GetTable(requested.unitId);
        if (table) {
            // The request counts as naming a position when any field differs from its "unchanged"
            // default (reserved 0, the others -1). Only a request with all defaults loads the
            // table's stored position.
            const bool hasPosition = requested.reserved != 0 || requested.viewIndex != -1 ||
                                     requested.row != -1 || requested.column != -1;
            if (!hasPosition) {
                table->LoadViewPosition(position);
                position.activate = requested.activate;
                // Nothing stored opens at the table's start, not at "unchanged".
                position.viewIndex = std::max(position.viewIndex, 0);
                position.row = std::max(position.row, 0);
                position.column = std::max(position.column, 0);
            }
            auto made = std::make_unique<ODTView>(table, this);
            view = made.get();
            views->Add(std::move(made));
        }
    }
    // The info pane is cleared whether or not a view results.
    if (client_.GetHooks().setInfoPaneView) client_.GetHooks().setInfoPaneView(nullptr);
    if (!view) return nullptr;

    // The previous unit's tool tip areas go; the view registers its own as it paints.
    host_->RemoveAllTools();
    view_ = view;
    view->ShowAt(position);
    update();
    Pr2MDIChild* child = GetChild();
    // Activation makes this the document's active window, restores a minimised frame, brings it to
    // front and focuses the host.
    if (position.activate) {
        document_->SetActiveWindow(this);
        if (child) {
            if (child->isMinimized()) child->showNormal();
            client_.setActiveSubWindow(child);
            child->raise();
        }
        host_->setFocus();
    }
    // A frame that became active before it had a view activates the view now.
    if (child && client_.GetActiveChild() == child) Activate(true);
    return view;
}

// Convenience form that always activates.
ODTView* QtDataWindow::OpenDataUnitAt(int unitId, int viewIndex, int row, int column) {
    DataUnitPosition position;
    position.unitId = unitId;
    position.viewIndex = viewIndex;
    position.row = row;
    position.column = column;
    position.activate = 1;
    return OpenDataUnitView(position);
}

bool QtDataWindow::OpenDataUnit(const DataUnitPosition& position) {
    return OpenDataUnitView(position) != nullptr;
}

// Caption, notifications, activation

void QtDataWindow::UpdateCaption() {
    // The window number is appended only when positive; for example, title "Book" with number 2
    // gives "Book:2". An empty result leaves the frame's caption as it was.
    if (!document_) return;
    CStringW caption = document_->GetWindowTitle();
    if (windowNumber_ > 0) {
        CStringW number;
        number.SetInt(windowNumber_, true);
        caption += u':';
        caption += number;
    }
    if (caption.HasText())
        if (Pr2MDIChild* child = GetChild()) child->SetWindowCaption(caption);
}

// Every code except 100 refreshes the view; the caption is updated for all codes.
void QtDataWindow::Notify(int code, int /*a*/, int /*b*/) {
    if (code != 100 && view_) view_->Refresh();
    UpdateCaption();
}

// Closing the frame goes through CanClose, which returns true at once now that the document is
// null.
void QtDataWindow::DetachDocument() {
    // The document deletes its units, and with them this window's views,
    // right after; the frame goes later.
    view_ = nullptr;
    active_ = false;
    document_ = nullptr;
    logicLink_.reset();
    documentLink_.reset();
    if (Pr2MDIChild* child = GetChild()) child->close();
}

// An unchanged number skips the caption rebuild.
void QtDataWindow::SetWindowNumber(int number) {
    if (number == windowNumber_) return;
    windowNumber_ = number;
    UpdateCaption();
}

// Does nothing before a view exists; OpenDataUnitView calls this again once one does. Accelerators
// are loaded only when the view does not build the window menu itself.
void QtDataWindow::Activate(bool active) {
    if (!view_) return;
    if (active) {
        if (document_) document_->SetActiveWindow(this);
        view_->Activate(true);
        active_ = true;
        if (!view_->BuildWindowMenu()) LoadAccelerators();
    } else {
        active_ = false;
        view_->Activate(false);
    }
}

// Every key in the table gets a shortcut limited to this window and its children, each running the
// table's command through RunCommand.
void QtDataWindow::LoadAccelerators() {
    // The key whose command activated this window may be among them.
    for (QShortcut* shortcut : shortcuts_)
        DeferredDeletion::Retire(shortcut);
    shortcuts_.clear();
    for (const auto& [command, keys] : AcceleratorKeys::Load(kAcceleratorTable)) {
        if (keys.isEmpty()) continue;
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        const int id = command;
        QObject::connect(shortcut, &QShortcut::activated, this, [this, id] { RunCommand(id); });
        shortcuts_.push_back(shortcut);
        // Qt reports Shift+Tab as Backtab and the keypad's Enter as a key of its own.
        const QKeyCombination combination = keys[0];
        QList<QKeySequence> alternatives;
        if (combination.key() == Qt::Key_Tab && (combination.keyboardModifiers() & Qt::ShiftModifier)) {
            alternatives.append(QKeySequence(QKeyCombination(combination.keyboardModifiers(), Qt::Key_Backtab)));
            alternatives.append(QKeySequence(Qt::Key_Backtab));
        }
        if (combination.key() == Qt::Key_Return)
            alternatives.append(QKeySequence(
                QKeyCombination(combination.keyboardModifiers() | Qt::KeypadModifier, Qt::Key_Enter)));
        for (const QKeySequence& alternative : alternatives) {
            auto* extra = new QShortcut(alternative, this);
            extra->setContext(Qt::WidgetWithChildrenShortcut);
            QObject::connect(extra, &QShortcut::activated, this, [this, id] { RunCommand(id); });
            shortcuts_.push_back(extra);
        }
    }
}

// The client's runCommand hook wins; without it the command goes through the client's router.
void QtDataWindow::RunCommand(int commandId) {
    const auto& run = client_.GetHooks().runCommand;
    if (run)
        run(commandId);
    else
        client_.RouteCommand(commandId);
    // The input line keeps showing the cell the command left the cursor on.
    if (WindowTestoIns* editor = GetCellEditor()) editor->Repaint();
}

// Returning true tells the view the menu is handled, which also keeps an inactive window from
// loading its accelerators.
bool QtDataWindow::BuildWindowMenu(OrvDataView& view) {
    // Only the active child's window owns the frame's menu bar.
    if (client_.GetActiveDataWindow() != this) return true;
    const auto& build = client_.GetHooks().buildWindowMenu;
    return build ? build(*this, view) : true;
}

void QtDataWindow::SetInfoPaneView(OrvDataView* view) {
    if (client_.GetHooks().setInfoPaneView) client_.GetHooks().setInfoPaneView(view);
}

void QtDataWindow::BringToFront() {
    Pr2MDIChild* child = GetChild();
    if (!child) return;
    if (child->isMinimized()) child->showNormal();
    client_.setActiveSubWindow(child);
    child->raise();
}

// A command id of 0 is a separator. Each item's enabled state is queried once, when the menu is
// built.
void QtDataWindow::ShowPopupMenu(const std::vector<int>& commands, int x, int y) {
    QMenu menu(this);
    for (const int command : commands) {
        if (command == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QtText::ToQString(WindowMenuBuilder::CommandText(command)));
        action->setData(command);
        action->setEnabled(client_.QueryCommand(command).enabled);
    }
    // The point is given in host coordinates. The chosen command runs after the menu has closed.
    const QAction* chosen = menu.exec(host_->mapToGlobal(QPoint(x, y)));
    if (chosen) RunCommand(chosen->data().toInt());
}

void QtDataWindow::ShowStatusText(const CStringW& text) {
    if (client_.GetHooks().showStatusText) client_.GetHooks().showStatusText(text);
}

// Closing

bool QtDataWindow::CanClose() {
    // A window without a document closes freely. When other windows show the same document, this
    // one closes with no question.
    if (!document_) return true;
    const GridWindowList* windows = Windows();
    if (windows && windows->CountDocumentWindows(document_) > 1) return true;
    // Under a running command the question and the close wait for its end;
    // the document's close then takes this window with it.
    if (document_->IsCommandRunning()) {
        if (DocumentList* documents = GetDocumentList()) documents->CloseAfterQuestion(document_);
        return false;
    }
    // The last window of an idle document closes only if the save question allows it.
    return DocumentSaver::QuerySaveChanges(*document_);
}

void QtDataWindow::CmdClose() {
    // The document's destructor detaches and closes all its windows, this one included.
    if (DocumentList* documents = GetDocumentList(); documents && document_)
        documents->CloseAfterQuestion(document_);
}

// Commands

void QtDataWindow::AppendCommandChain(CommandRouter& router) {
    // Without a view the window adds nothing to the chain.
    if (!view_) return;
    // While an edit is open the input line takes its commands first; any
    // other command ends the edit, and a refused edit drops the command.
    // A command of the document (its cell, view, logic or file) holds it while
    // it runs: a box it shows lets the user ask to close the document, which
    // then waits for the command to end.
    const CommandRouter::Around holding = [document = document_](const std::function<bool()>& run) {
        DocumentCommandScope running(document);
        return run();
    };
    if (WindowTestoIns* editor = GetCellEditor(); editor && editor->IsEditing())
        router.Add(
            &editor->GetCommandTable(), CommandRouter::Role::kEditor, [editor] { return editor->EndEdit(); },
            holding);
    // After the editor, the view, the logic target and the document table are tried in that order,
    // all held around the document. The window's own commands come last as defaults, without the
    // hold.
    router.Add(&view_->GetCommandTable(), CommandRouter::Role::kPrimary, {}, holding);
    router.Add(logicLink_.get(), CommandRouter::Role::kPrimary, {}, holding);
    router.Add(documentLink_.get(), CommandRouter::Role::kPrimary, {}, holding);
    router.Add(&commands_, CommandRouter::Role::kDefault);
}

// The host's events

void QtDataWindow::Paint(Canvas& canvas, const PixelRect& update) {
    if (view_) view_->Paint(canvas, update);
}

// Hints are cut to kMaxHintLength characters.
std::u16string QtDataWindow::HintText(int toolId) {
    if (!view_) return std::u16string();
    std::u16string text = view_->HintText(toolId);
    if (text.size() > kMaxHintLength) text.resize(kMaxHintLength);
    return text;
}

void QtDataWindow::Size(int width, int height) {
    if (view_) view_->Size(width, height);
}

// True when no edit is open or the open edit ends. False only when an open edit refuses to end.
bool QtDataWindow::EndEditForClick() {
    WindowTestoIns* editor = GetCellEditor();
    return !editor || !editor->IsEditing() || editor->EndEdit();
}

void QtDataWindow::MouseDown(MouseButton button, int modifiers, int x, int y) {
    if (!view_) return;
    // The first click into a window that is not active only activates it;
    // a right click then is swallowed without activating. A click ends an
    // open edit first and does nothing more when the edit is refused.
    if (button == kRightButton) {
        // Right clicks on an inactive window are ignored without activating it.
        if (!active_) return;
        host_->setFocus();
        if (!EndEditForClick()) return;
    } else {
        host_->setFocus();
        if (!EndEditForClick()) return;
        if (!active_) {
            active_ = true;
            return;
        }
    }
    view_->MouseDown(button, modifiers, x, y);
}

void QtDataWindow::MouseUp(MouseButton button, int modifiers, int x, int y) {
    if (view_) view_->MouseUp(button, modifiers, x, y);
}

// The first double click on an inactive window only activates it. While an edit is open the view
// gets no double click.
void QtDataWindow::MouseDoubleClick(MouseButton button, int modifiers, int x, int y) {
    if (!view_) return;
    if (button == kLeftButton) host_->setFocus();
    if (!active_) {
        active_ = true;
        return;
    }
    if (WindowTestoIns* editor = GetCellEditor(); editor && editor->IsEditing()) return;
    view_->MouseDoubleClick(button, modifiers, x, y);
}

void QtDataWindow::MouseMove(int modifiers, int x, int y) {
    if (view_) view_->MouseMove(modifiers, x, y);
}

// Integer division drops partial steps. A delta below kWheelDelta gives 0 steps, and a delta of
// minus two kWheelDelta adds two kZoomStep before clamping.
int QtDataWindow::ZoomAfterWheel(int zoom, int delta) {
    // The host's delta is positive away from the user; away zooms out.
    const int steps = -delta / ODTView::kWheelDelta;
    return std::clamp(zoom + kZoomStep * steps, kZoomMin, kZoomMax);
}

// Without Ctrl the wheel scrolls the view. With Ctrl it changes the program-wide zoom and applies
// it to all documents.
void QtDataWindow::Wheel(int modifiers, int delta, int x, int y) {
    if (!view_) return;
    if (!(modifiers & kControl)) {
        view_->Wheel(modifiers, delta, x, y);
        return;
    }
    DocumentList* documents = GetDocumentList();
    if (!documents) return;
    ProgramSettings& settings = CurrentProgramSettings();
    const int zoom = ZoomAfterWheel(settings.Zoom, delta);
    // A zoom that is already at its clamp limit ends here without rebuilding fonts.
    if (zoom == settings.Zoom) return;
    ProgramSettings changed;
    changed.Assign(settings);
    changed.Zoom = zoom;
    // The screen font and its cache are reset before the settings reach the documents, so they
    // redraw with the new size.
    SetScreenFontSettings(changed.FontName, zoom);
    ScreenFontCache().Clear();
    documents->ApplySettings(changed);
}

// A horizontal scroll on an inactive window only activates it.
void QtDataWindow::Scroll(GridHost::ScrollBar bar, ScrollCode code, int position) {
    if (!view_) return;
    if (bar == GridHost::kHorizontal && !active_) {
        active_ = true;
        return;
    }
    view_->Scroll(bar, code, position);
}

// The key is recorded before any handling. F1 without modifiers opens the view's help instead of
// reaching the view as a key.
void QtDataWindow::KeyDown(int key, int modifiers) {
    lastKeyDown_ = key;
    if (key == Qt::Key_F1 && modifiers == 0 && view_) {
        view_->EvHelp();
        return;
    }
    if (view_) view_->KeyDown(key, modifiers);
}

void QtDataWindow::Char(char16_t ch, int repeat) {
    if (view_) view_->Char(ch, repeat);
}

void QtDataWindow::FocusChanged(bool hasFocus) {
    if (view_) view_->FocusChanged(hasFocus);
}

// The host always covers the whole window.
void QtDataWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    host_->setGeometry(rect());
}
