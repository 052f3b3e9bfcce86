/*
 * Each override forwards to the global function of its name; the :: prefix keeps it from calling
 * itself.
 */
#include "document/DerivedTableHost.h"

#include "document/DerivedTables.h"

ODTabDati* DerivedTableHost::CreateDerivedTable(OrvCartella& document, int newId, int sourceId) {
    return ::CreateDerivedTable(document, newId, sourceId);
}

bool DerivedTableHost::CommitMemorizedTextTable(OrvCartella& document) {
    return ::CommitMemorizedTextTable(document);
}
