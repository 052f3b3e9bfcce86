/*
 * Keeps one function-local static lookup that the query reads and the setter swaps; an empty
 * lookup answers an empty path.
 */
#include "document/ProgramFolderLookup.h"

#include <utility>

namespace {

ProgramFolderLookup& Installed() {
    static ProgramFolderLookup lookup;
    return lookup;
}

} // namespace

CStringW LookUpProgramFolder(int kind) {
    const ProgramFolderLookup& lookup = Installed();
    return lookup ? lookup(kind) : CStringW();
}

ProgramFolderLookup SetProgramFolderLookup(ProgramFolderLookup lookup) {
    return std::exchange(Installed(), std::move(lookup));
}
