#pragma once
// Shows a printout's preview in place of the main window: the preview takes
// the main window's place, the main window is hidden while it runs and comes
// back where the preview was last. The preview's result is returned.

#include "core/CStringW.h"

#include <functional>
#include <memory>

class PrintPreviewWindow;
class Printer;
class Printout;
class QWidget;

using PrintPreviewMaker =
    std::function<std::unique_ptr<PrintPreviewWindow>(Printer&, Printout&, const CStringW& title)>;

int OpenPrintPreview(Printer& printer, Printout& printout, const CStringW& title, bool flag,
                     const PrintPreviewMaker& makePreview, QWidget* mainWindow);
