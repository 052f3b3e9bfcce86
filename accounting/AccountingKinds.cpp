/*
 * Binds each accounting file-kind logic id to a maker that builds the matching logic object for a
 * document and its new-file descriptor; all four makers ignore the label kind. Unregistering
 * reuses the same call with an empty maker in place of each one.
 */
#include "accounting/AccountingKinds.h"

#include "accounting/ContCassa.h"
#include "accounting/ContDoppia.h"
#include "accounting/ContProsp1.h"
#include "accounting/StoricoCambi.h"
#include "document/FileKinds.h"

#include <memory>

void RegisterAccountingKinds() {
    RegisterLogicMaker(FileKindLogic::kContDoppia,
                       [](OrvCartella* document, const NewFileDescriptor& descriptor,
                          int /*labelKind*/) -> std::unique_ptr<OrvAction> {
                           // The maker returns a unique_ptr to the OrvAction base, handing
                           // ownership of the new logic object to the caller.
                           return std::make_unique<ContDoppia>(document, descriptor);
                       });
    RegisterLogicMaker(FileKindLogic::kContCassa,
                       [](OrvCartella* document, const NewFileDescriptor& descriptor,
                          int /*labelKind*/) -> std::unique_ptr<OrvAction> {
                           return std::make_unique<ContCassa>(document, descriptor);
                       });
    RegisterLogicMaker(FileKindLogic::kStoricoCambi,
                       [](OrvCartella* document, const NewFileDescriptor& descriptor,
                          int /*labelKind*/) -> std::unique_ptr<OrvAction> {
                           return std::make_unique<StoricoCambi>(document, descriptor);
                       });
    RegisterLogicMaker(FileKindLogic::kContProsp1,
                       [](OrvCartella* document, const NewFileDescriptor& descriptor,
                          int /*labelKind*/) -> std::unique_ptr<OrvAction> {
                           return std::make_unique<ContProsp1>(document, descriptor);
                       });
}

void UnregisterAccountingKinds() {
    // The four ids match those registered above, so a kind added there needs its line here as
    // well.
    RegisterLogicMaker(FileKindLogic::kContDoppia, FileKindLogicMaker());
    RegisterLogicMaker(FileKindLogic::kContCassa, FileKindLogicMaker());
    RegisterLogicMaker(FileKindLogic::kStoricoCambi, FileKindLogicMaker());
    RegisterLogicMaker(FileKindLogic::kContProsp1, FileKindLogicMaker());
}
