#pragma once
// The export of one table, as the command language's "export" with a table
// and the grid's table export drive it.

#include "export/ArchiviaTo.h"

class NamedValues;
class ODTabDati;

class ArchiviaToSingolaTabella : public ArchiviaTo {
public:
    ArchiviaToSingolaTabella(ODTabDati* table, int type);
    ~ArchiviaToSingolaTabella() override;

    // The option sheet; false when cancelled or when replacing is refused.
    bool AskOptions() override;
    bool Export() override;

    // The command request's options only: no stored options, no defaults
    // from the document, no recheck, no contents, nothing opened afterwards.
    void ReadCommandParameters(const NamedValues& request);

private:
    ODTabDati* table_;
};
