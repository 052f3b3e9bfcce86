/*
 * Binds the address-book logic kind to a maker that builds an OrvRubrica from the document, the
 * file descriptor and the label kind, and can unbind it again.
 */
#include "reports/RegisterAddressBookKinds.h"

#include "document/FileKinds.h"
#include "reports/OrvRubrica.h"

#include <memory>

void RegisterAddressBookKinds() {
    RegisterLogicMaker(FileKindLogic::kOrvRubrica,
                       [](OrvCartella* document, const NewFileDescriptor& descriptor,
                          int labelKind) -> std::unique_ptr<OrvAction> {
                           return std::make_unique<OrvRubrica>(document, descriptor, labelKind);
                       });
}

void UnregisterAddressBookKinds() {
    // An empty maker under the same kind takes the place of the lambda set above.
    RegisterLogicMaker(FileKindLogic::kOrvRubrica, FileKindLogicMaker());
}
