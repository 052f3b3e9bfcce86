/*
 * Reports a window handle once the widget's top-level window has been created.
 */
#include "app/frame/WidgetCaretWindow.h"

bool WidgetCaretWindow::HasWindowHandle() const {
    return widget_ && widget_->window()->testAttribute(Qt::WA_WState_Created);
}
