#include "export/ArchiviaToNormale.h"

#include "core/LangString.h"
#include "document/FileInfo.h"
#include "document/FileInfoBuilder.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "export/ConvertTabellaTo.h"

#include <algorithm>
#include <vector>

ArchiviaToNormale::ArchiviaToNormale(OrvCartella* document, int type) : ArchiviaTo(document, type) {
    keyPrefix_ = CStringW(u"Archivia");
    static const int kTitles[] = {3215, 3216, 3214};
    title_ = LoadLangString(kTitles[(type >= 1 && type <= 3) ? type - 1 : 0]);
    options_ = std::make_unique<ConvertTo_Parametri>(type);
}

ArchiviaToNormale::~ArchiviaToNormale() = default;

bool ArchiviaToNormale::AskOptions() {
    return RunOptionSheet(true);
}

bool ArchiviaToNormale::ShouldExportUnit(const OrvDataUnit* unit) const {
    return ArchiviaTo::ShouldExportUnit(unit);
}

void ArchiviaToNormale::ReadCommandParameters(const NamedValues& parameters) {
    if (!options_) return;
    options_->ReadCommandParameters(parameters);
    // A command export never opens the file it wrote.
    options_->displayFile = false;
}

bool ArchiviaToNormale::Export() {
    if (!document_ || !writer_) return false;
    if (options_->includeFileInfo) {
        FileInfoBuilder info(document_);
        FillFileInfo(info, false);
        fileInfoUnit_ = info.GetTable();
    }
    // Every unit in display order; units of the same order (or none) keep
    // their place in the document rather than being passed over.
    std::vector<OrvDataUnit*> units;
    for (int i = 0; i < document_->GetUnitCount(); ++i)
        if (OrvDataUnit* unit = document_->GetUnitAt(i)) units.push_back(unit);
    std::stable_sort(units.begin(), units.end(), [](const OrvDataUnit* a, const OrvDataUnit* b) {
        return a->GetDisplayOrder() < b->GetDisplayOrder();
    });
    std::vector<ODTabDati*> tables;
    for (OrvDataUnit* unit : units)
        if (unit->IsTable() && ShouldExportUnit(unit)) tables.push_back(static_cast<ODTabDati*>(unit));
    return WriteOutputFile(tables);
}
