#pragma once
// The data window: the content of one child frame, showing one document's
// units one view at a time in a grid host that fills it. It is the start of
// the command road while a table has the focus (the view, the document's
// logic, the document, then its own table, the client and the frame), keeps
// its caption (the document's title, ":n" when the document has several
// windows), and opens units at a stored or given position.
//
// The host's events pass through the window on their way to the view, so the
// first click into a window that is not active only activates it.

#include "services/CommandTable.h"
#include "grid/GridDataWindow.h"
#include "platform/GridHostClient.h"
#include "app/frame/WidgetCaretWindow.h"

#include <QWidget>
#include <memory>
#include <vector>

class CommandRouter;
class DocumentCommandTable;
class LogicCommandTarget;
class ODTView;
class Pr2MDIChild;
class QShortcut;
class QtGridHost;
class ShBaseClient;

class QtDataWindow : public QWidget, public GridDataWindow, public GridHostClient {
public:
    static constexpr int kCmdClose = 2143;
    static constexpr int kCmdNextWindow = 2247;
    static constexpr int kCmdPreviousWindow = 2248;
    static constexpr int kAcceleratorTable = 2500;
    // Tool tips show at most this many characters.
    static constexpr size_t kMaxHintLength = 80;
    static constexpr int kDefaultWidth = 640;
    static constexpr int kDefaultHeight = 400;
    // Ctrl + wheel zoom limits and step, in percent.
    static constexpr int kZoomMin = 30;
    static constexpr int kZoomMax = 300;
    static constexpr int kZoomStep = 5;

    QtDataWindow(ShBaseClient& client, OrvCartella* document, QWidget* parent = nullptr);
    // Leaves the window list, deletes its views; the last window of a
    // document closes the document.
    ~QtDataWindow() override;

    // The unit's view shown at the position and made current, or null.
    ODTView* OpenDataUnitView(const DataUnitPosition& position);
    ODTView* OpenDataUnitAt(int unitId, int viewIndex, int row, int column);
    ODTView* GetCurrentGridView() const { return view_; }
    void UpdateCaption();
    // The frame became (or stopped being) the active child.
    void Activate(bool active);
    bool IsActive() const { return active_; }
    // True when the frame may close without losing anything.
    bool CanClose();
    // Command 2143: the whole document closes after the save question.
    void CmdClose();
    Pr2MDIChild* GetChild() const;
    QtGridHost& GetGridHost() const { return *host_; }

    // The window's part of the command road (nothing without a view).
    void AppendCommandChain(CommandRouter& router);
    CommandTable& GetCommandTable() { return commands_; }

    // OrvDataWindow / GridDataWindow.
    OrvCartella* GetDocument() const override { return document_; }
    OrvDataView* GetCurrentView() const override;
    void GetPlacement(DataWindowPlacement& out) const override;
    bool OpenDataUnit(const DataUnitPosition& position) override;
    GridHost& Host() override;
    void Notify(int code, int a, int b) override;
    void DetachDocument() override;
    int GetWindowNumber() const override { return windowNumber_; }
    void SetWindowNumber(int number) override;
    const void* GetFrame() const override;
    bool BuildWindowMenu(OrvDataView& view) override;
    void SetInfoPaneView(OrvDataView* view) override;
    void ShowStatusText(const CStringW& text) override;
    CaretWindow* GetCaretWindow() override { return &caretWindow_; }
    void BringToFront() override;
    void ShowPopupMenu(const std::vector<int>& commands, int x, int y) override;
    int GetLastKeyDown() const override { return lastKeyDown_; }
    // A command along the whole road (the table window's keys and menus).
    void RunCommand(int commandId);

    // GridHostClient: the host's events, passed on to the view.
    void Paint(Canvas& canvas, const PixelRect& update) override;
    std::u16string HintText(int toolId) override;
    void Size(int width, int height) override;
    void MouseDown(MouseButton button, int modifiers, int x, int y) override;
    void MouseUp(MouseButton button, int modifiers, int x, int y) override;
    void MouseDoubleClick(MouseButton button, int modifiers, int x, int y) override;
    void MouseMove(int modifiers, int x, int y) override;
    void Wheel(int modifiers, int delta, int x, int y) override;
    void Scroll(GridHost::ScrollBar bar, ScrollCode code, int position) override;
    void KeyDown(int key, int modifiers) override;
    void Char(char16_t ch, int repeat) override;
    void FocusChanged(bool hasFocus) override;

    // The zoom after Ctrl + wheel delta from zoom (clamped).
    static int ZoomAfterWheel(int zoom, int delta);

    // A new child's size where no placement is stored.
    QSize sizeHint() const override { return QSize(kDefaultWidth, kDefaultHeight); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void RegisterCommands();
    // The open edit ended before a click acts; false when the view refused it.
    bool EndEditForClick();
    // The accelerator table of table windows bound on this window.
    void LoadAccelerators();

    ShBaseClient& client_;
    OrvCartella* document_;
    ODTView* view_ = nullptr;
    bool active_ = false;
    int windowNumber_ = 0;
    int lastKeyDown_ = 0;
    QtGridHost* host_;
    WidgetCaretWindow caretWindow_;
    std::vector<QShortcut*> shortcuts_;
    CommandTable commands_;
    std::unique_ptr<LogicCommandTarget> logicLink_;
    std::unique_ptr<DocumentCommandTable> documentLink_;
};
