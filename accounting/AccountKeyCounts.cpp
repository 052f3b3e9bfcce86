#include "accounting/AccountKeyCounts.h"

#include "document/RigaList.h"
#include "document/RowRecord.h"

#include <string_view>

AccountKeyCounts::AccountKeyCounts(const RigaList& rows, int groupColumn, int codeColumn) {
    codes_.Reserve(rows.GetCount());
    Count(rows, groupColumn, codeColumn, [](bool, std::u16string_view) { return true; });
}

AccountKeyCounts::AccountKeyCounts(const RigaList& rows, int groupColumn, int codeColumn,
                                   const CStringW& group, const CStringW& gr, const CStringW& code) {
    const std::u16string_view wantedGroup = group.Characters();
    const std::u16string_view wantedGr = gr.Characters();
    const std::u16string_view wantedCode = code.Characters();
    Count(rows, groupColumn, codeColumn, [&](bool isGroup, std::u16string_view key) {
        return isGroup ? key == wantedGroup || key == wantedGr : key == wantedCode;
    });
}

template <class Filter>
void AccountKeyCounts::Count(const RigaList& rows, int groupColumn, int codeColumn, Filter&& wanted) {
    // One text reused for every cell; the group is looked at in place (its
    // first ':'-part) rather than copied, as this runs over whole tables.
    CStringW text;
    const int count = rows.GetCount();
    for (int i = 0; i < count; ++i) {
        const RowRecord* row = rows.RowAt(i);
        if (!row) continue;
        row->GetCellText(groupColumn, text);
        const std::u16string_view cell = text.Characters();
        const std::u16string_view group = cell.substr(0, cell.find(u':'));
        if (!group.empty() && wanted(true, group) && !groups_.AddIfAbsent(group, i))
            repeatedGroups_.AddIfAbsent(group, i);
        row->GetCellText(codeColumn, text);
        const std::u16string_view code = text.Characters();
        if (!code.empty() && wanted(false, code) && !codes_.AddIfAbsent(code, i))
            repeatedCodes_.AddIfAbsent(code, i);
    }
}
