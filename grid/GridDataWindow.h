#pragma once
// A data window as the grid sees it: the document's window interface plus the
// host its views draw in and the few services of the window and its frame
// that the views and the window list call. The window code implements it;
// the frame services do nothing while there is no frame.

#include "core/CStringW.h"
#include "document/OrvDataWindow.h"

#include <vector>

class CaretWindow;
class GridHost;
class OrvDataView;

class GridDataWindow : public OrvDataWindow {
public:
    // The window's client area, shared by all its views.
    virtual GridHost& Host() = 0;

    // Code 100 updates the caption; any other refreshes the current view and
    // then the caption.
    virtual void Notify(int code, int a, int b) = 0;
    // The document is going away: forget it and close the frame without asking.
    virtual void DetachDocument() = 0;
    // 0 when the document has one window, else 1, 2, ... shown in the caption.
    virtual int GetWindowNumber() const = 0;
    // Updates the caption when the number changes.
    virtual void SetWindowNumber(int number) = 0;
    // The child frame the window lives in, as an identity only.
    virtual const void* GetFrame() const = 0;

    // Frame services.
    // The table window's menu bar for the view; true when none was installed.
    virtual bool BuildWindowMenu(OrvDataView& /*view*/) { return true; }
    // The view whose table the info pane describes (null: none).
    virtual void SetInfoPaneView(OrvDataView* /*view*/) {}
    virtual void ShowStatusText(const CStringW& /*text*/) {}
    // The window that owns the program's caret for the grid; null: none.
    virtual CaretWindow* GetCaretWindow() { return nullptr; }
    // The frame restored when minimised and brought to the top (a refused edit).
    virtual void BringToFront() {}
    // The context menu of command ids (0 a separator) at a client point; the
    // chosen command runs on the window's road.
    virtual void ShowPopupMenu(const std::vector<int>& /*commands*/, int /*x*/, int /*y*/) {}
    // The last key pressed in the window (WindowTestoIns::kKeyDecimal for the
    // keypad's decimal key).
    virtual int GetLastKeyDown() const { return 0; }
};
