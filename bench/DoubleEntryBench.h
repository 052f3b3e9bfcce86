#pragma once
// What the double-entry timing programs share: a file of a double-entry kind
// (110, the default, with VAT) as a loaded file holds it before its rows
// come, the logic made and its tables bound.

#include "accounting/ContDoppia.h"
#include "document/DocumentBaseData.h"
#include "document/NewFileDescriptor.h"
#include "document/OrvCartella.h"

#include <memory>

struct DoubleEntryBenchFile {
    std::unique_ptr<OrvCartella> document;
    ContDoppia* logic = nullptr;
};

inline DoubleEntryBenchFile MakeDoubleEntryBenchFile(int kind = 110) {
    DoubleEntryBenchFile file;
    const NewFileDescriptor descriptor(100, kind, 100);
    file.document = std::make_unique<OrvCartella>(descriptor);
    // The kind (with VAT or not) decides which tables the logic makes.
    file.document->GetBaseData().fileType = descriptor.fileType;
    auto logic = std::make_unique<ContDoppia>(file.document.get(), descriptor);
    file.logic = logic.get();
    file.document->SetAction(std::move(logic));
    file.logic->CreateTables();
    file.logic->BindTables();
    return file;
}
