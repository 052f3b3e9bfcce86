/*
 * The constructor copies the record's fields into the controls, and SaveToOptions writes them
 * back, mapping list entry i to format i + 1.
 */
#include "document/DlgDatiTabModel.h"

#include "document/TextImport.h"

DlgDatiTabModel::DlgDatiTabModel(OrvCartella* document, const DefStrutDatiExport& options)
    : document_(document), options_(options), fileName_(options.fileName), utf8_(options.utf8),
      columnHeader_(options.columnHeader) {
    // Format 0 (none chosen) and unknown formats show the first entry.
    SetFormatEntry(options.format - 1);
    // SetFormatEntry turns an out-of-range entry into -1; format 0 gives entry -1, which becomes
    // entry 0 here.
    if (formatEntry_ < 0) formatEntry_ = 0;
}

DlgDatiTabModel::~DlgDatiTabModel() = default;

CStringW DlgDatiTabModel::GetFormatEntryText(int entry) const {
    return GetTextFormatName(entry + 1);
}

void DlgDatiTabModel::SetFormatEntry(int entry) {
    formatEntry_ = entry >= 0 && entry < kFormatEntries ? entry : -1;
}

void DlgDatiTabModel::SaveToOptions() {
    options_.fileName = fileName_;
    options_.format = formatEntry_ + 1;
    options_.utf8 = utf8_;
    options_.columnHeader = columnHeader_;
}
