#include "accounting/AccountingKinds.h"

#include "accounting/ContDoppia.h"
#include "document/FileKinds.h"

#include <memory>

void RegisterAccountingKinds() {
    RegisterLogicMaker(FileKindLogic::kContDoppia,
                       [](OrvCartella* document, const NewFileDescriptor& descriptor,
                          int /*labelKind*/) -> std::unique_ptr<OrvAction> {
                           return std::make_unique<ContDoppia>(document, descriptor);
                       });
}

void UnregisterAccountingKinds() {
    RegisterLogicMaker(FileKindLogic::kContDoppia, FileKindLogicMaker());
}
