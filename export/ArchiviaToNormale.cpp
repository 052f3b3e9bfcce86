/*
 * Sets up the plain whole-file export: a title and options chosen by export type, and an Export
 * that adds the file-information unit, gathers the tables to write and writes them all into one
 * output file.
 */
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
    // Types 1 to 3 each pick their own title; any other type falls back to the first entry instead
    // of indexing past the array.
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
    // Without a document or a writer nothing is written and the export reports failure.
    if (!document_ || !writer_) return false;
    MakeFileInfoUnit();
    std::vector<ODTabDati*> tables = TablesToWrite();
    return WriteOutputFile(tables);
}
