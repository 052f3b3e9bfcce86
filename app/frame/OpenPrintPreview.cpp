/*
 * Runs a preview window modally in the main window's place. The preview starts at the main
 * window's geometry, and the main window stays hidden until the preview returns. The main window
 * then takes the preview's last geometry.
 */
#include "app/frame/OpenPrintPreview.h"

#include "app/frame/PrintPreviewWindow.h"

#include <QWidget>

int OpenPrintPreview(Printer& printer, Printout& printout, const CStringW& title, bool flag,
                     const PrintPreviewMaker& makePreview, QWidget* mainWindow) {
    // Without a maker, or with no window made, no preview runs and the closed result is returned.
    if (!makePreview) return PrintPreviewWindow::kResultClosed;
    std::unique_ptr<PrintPreviewWindow> preview = makePreview(printer, printout, title);
    if (!preview || !preview->GetWidget()) return PrintPreviewWindow::kResultClosed;
    preview->SetSetupFlag(flag);
    QWidget* window = preview->GetWidget();
    if (mainWindow) window->setGeometry(mainWindow->geometry());
    window->show();
    if (mainWindow) mainWindow->hide();
    const int result = preview->RunModal();
    if (mainWindow) {
        mainWindow->setGeometry(window->geometry());
        mainWindow->show();
        // Back at work where the user was: the window takes the keyboard again.
        mainWindow->raise();
        mainWindow->activateWindow();
    }
    preview.reset();
    return result;
}
