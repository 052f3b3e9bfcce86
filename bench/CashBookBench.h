#pragma once
// What the cash-book and simple-accounting timing programs share: a file of
// the group (130 cash book, 110 simple accounting) as a loaded file holds it
// before its rows come, the logic made and its tables bound, two decimals.

#include "accounting/ContCassa.h"
#include "document/DocumentBaseData.h"
#include "document/NewFileDescriptor.h"
#include "document/OrvCartella.h"

#include <memory>

struct CashBookBenchFile {
    std::unique_ptr<OrvCartella> document;
    ContCassa* logic = nullptr;
};

inline CashBookBenchFile MakeCashBookBenchFile(int group, int kind = 100) {
    CashBookBenchFile file;
    const NewFileDescriptor descriptor(group, kind, 100);
    file.document = std::make_unique<OrvCartella>(descriptor);
    file.document->GetBaseData().fileType = descriptor.fileType;
    auto logic = std::make_unique<ContCassa>(file.document.get(), descriptor);
    file.logic = logic.get();
    file.document->SetAction(std::move(logic));
    file.logic->CreateTables();
    file.logic->BindTables();
    file.document->GetBaseData().amountFormat = AmountFormat(2, 1);
    return file;
}
