/*
 * Exports one table alone. Its stored-options key and output file-name prefix both carry the
 * table's name, so each table keeps its own options.
 */
#include "export/ArchiviaToSingolaTabella.h"

#include "core/LangString.h"
#include "document/ODTabDati.h"
#include "export/ConvertTabellaTo.h"

ArchiviaToSingolaTabella::ArchiviaToSingolaTabella(ODTabDati* table, int type)
    : ArchiviaTo(table ? table->GetDocument() : nullptr, type), table_(table) {
    keyPrefix_ = CStringW(u"ArchiviaTab");
    if (table) {
        keyPrefix_ += table->GetXmlName();
        // Type 2 uses the table's XML name for the prefix, the other types its display name; an
        // empty name leaves the prefix unset.
        const CStringW name = type == 2 ? table->GetXmlName() : table->GetName();
        if (name.HasText()) fileNamePrefix_ = name + CStringW(u".");
    }
    static const int kTitles[] = {3212, 3213, 3211};
    title_ = LoadLangString(kTitles[(type >= 1 && type <= 3) ? type - 1 : 0]);
    options_ = std::make_unique<ConvertTo_Parametri>(type);
    // Type 3 always writes cell names, whatever the defaults say.
    if (type == 3) options_->cellNames = true;
}

ArchiviaToSingolaTabella::~ArchiviaToSingolaTabella() = default;

bool ArchiviaToSingolaTabella::AskOptions() {
    return RunOptionSheet(false);
}

void ArchiviaToSingolaTabella::ReadCommandParameters(const NamedValues& request) {
    options_->ReadCommandParameters(request);
    options_->recheckFirst = false;
    options_->tableOfContents = false;
    options_->displayFile = false;
}

bool ArchiviaToSingolaTabella::Export() {
    if (!table_ || !writer_) return false;
    return WriteOutputFile({table_});
}
