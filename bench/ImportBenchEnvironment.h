#pragma once
// What the import benchmarks run in: the core objects, a message manager,
// the accounting kinds, one window to ask through, scripted sheets that
// confirm every dialog, and a temporary folder removed at the end.

#include "../tests/accounting/RecordingWindow.h"

#include "accounting/AccountingKinds.h"
#include "accounting/AccountingSheets.h"
#include "accounting/ScriptedAccountingSheets.h"
#include "core/AmountDecimal.h"
#include "core/CoreGlobals.h"
#include "document/DocumentBaseData.h"
#include "document/NewFileDescriptor.h"
#include "document/OrvCartella.h"
#include "document/StoriaUndo.h"
#include "document/WindowList.h"
#include "services/MsgMgr.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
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

// A new document of kind group.100.100 with its logic's tables made and bound,
// amounts in two decimals and no undo history; logic is set to its logic.
template <class Logic>
std::unique_ptr<OrvCartella> NewBenchDocument(int group, Logic*& logic) {
    const NewFileDescriptor descriptor(group, 100, 100);
    auto document = std::make_unique<OrvCartella>(descriptor);
    document->GetBaseData().fileType = descriptor.fileType;
    auto made = std::make_unique<Logic>(document.get(), descriptor);
    logic = made.get();
    document->SetAction(std::move(made));
    logic->CreateTables();
    logic->BindTables();
    document->GetBaseData().amountFormat = AmountFormat(2, 1);
    document->GetUndoHistory().SetMaximum(0);
    return document;
}
