#pragma once
// A document host that makes the derived tables itself (DerivedTables.h) and
// refuses everything else as the plain host does. The program's own host
// derives from it; the command line and tests can install it alone.

#include "document/DocumentHost.h"

class DerivedTableHost : public DocumentHost {
public:
    ODTabDati* CreateDerivedTable(OrvCartella& document, int newId, int sourceId) override;
    bool CommitMemorizedTextTable(OrvCartella& document) override;
};
