#pragma once
// The export of every table of a file that keeps its rows, as the document
// logic's "export file" drives it (the menu, the command language).

#include "document/WholeFileExporter.h"
#include "export/ArchiviaTo.h"

class ArchiviaToNormale : public ArchiviaTo, public WholeFileExporter {
public:
    ArchiviaToNormale(OrvCartella* document, int type);
    ~ArchiviaToNormale() override;

    // The option sheet; false when cancelled or when replacing is refused.
    bool AskOptions() override;
    bool Export() override;
    bool ShouldExportUnit(const OrvDataUnit* unit) const override;

    // WholeFileExporter
    void SetDefaultOptions() override { ArchiviaTo::SetDefaultOptions(); }
    void LoadOptions() override { ArchiviaTo::LoadOptions(); }
    void ReadCommandParameters(const NamedValues& parameters) override;
    bool Execute(bool askOptions) override { return ArchiviaTo::Execute(askOptions); }
};
