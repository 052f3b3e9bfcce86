#pragma once
// What a headless run of an enhanced report's command installs for a test: a
// window list (a window makes the document's active one), the document host
// with a recording printer and a scripted preview, the scripted sheets and
// the launcher; Restore puts back what was there.

#include "../accounting/RecordingWindow.h"
#include "PreviewHost.h"

#include "accounting/AccountingSheets.h"
#include "accounting/EnhancedReportLauncher.h"
#include "accounting/ScriptedAccountingSheets.h"
#include "document/OrvCartella.h"
#include "platform/test/RecordingPrinter.h"

#include <memory>

class ReportRunEnvironment {
public:
    void Install(EnhancedReportLauncher& launcher) {
        previousWindows_ = SetWindowList(&windows_);
        host.printer = &printer;
        previousHost_ = SetDocumentHost(&host);
        previousSheets_ = SetAccountingSheets(&sheets);
        previousLauncher_ = SetEnhancedReportLauncher(&launcher);
    }
    void Restore() {
        SetEnhancedReportLauncher(previousLauncher_);
        SetAccountingSheets(previousSheets_);
        SetDocumentHost(previousHost_);
        SetWindowList(previousWindows_);
    }
    // A window on the document, made its active one.
    void ShowIn(OrvCartella* document) {
        windows_.windows.push_back(std::make_unique<RecordingWindow>(document));
        document->SetActiveWindow(windows_.windows.back().get());
    }

    ScriptedAccountingSheets sheets;
    RecordingPrinter printer;
    PreviewHost host;

private:
    TestWindows windows_;
    WindowList* previousWindows_ = nullptr;
    DocumentHost* previousHost_ = nullptr;
    AccountingSheets* previousSheets_ = nullptr;
    EnhancedReportLauncher* previousLauncher_ = nullptr;
};
