#pragma once
// What the import benchmarks run in: the core objects, a message manager,
// the accounting kinds, one window to ask through, scripted sheets that
// confirm every dialog, and a temporary folder removed at the end.

#include "../tests/accounting/RecordingWindow.h"

#include "accounting/AccountingKinds.h"
#include "accounting/AccountingSheets.h"
#include "accounting/ScriptedAccountingSheets.h"
#include "core/CoreGlobals.h"
#include "document/WindowList.h"
#include "services/MsgMgr.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

struct ImportBenchEnvironment {
    explicit ImportBenchEnvironment(const char* name) {
        InitCoreGlobals();
        SetMsgMgr(&messages);
        RegisterAccountingKinds();
        SetWindowList(&windows);
        SetAccountingSheets(&sheets);
        std::string pattern = "/tmp/" + std::string(name) + "-XXXXXX";
        if (mkdtemp(pattern.data())) folder = pattern;
    }
    ~ImportBenchEnvironment() {
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
    ImportBenchEnvironment(const ImportBenchEnvironment&) = delete;
    ImportBenchEnvironment& operator=(const ImportBenchEnvironment&) = delete;

    MsgMgr messages;
    OneWindowList windows;
    ScriptedAccountingSheets sheets;
    // Empty when it could not be made.
    std::string folder;
};
