/*
 * Collects the entries the info pane offers for typed text and hands them to the pane. Build walks
 * a row list from its last row to its first. It drops keys that are empty, start with a skip
 * character or carry the wrong number of level marks. It files each other row as a key match (key
 * begins with the typed text, ignoring case) or, while no key has matched yet, as a description
 * match found in a searched column. seen keeps each offered text once, also across several Build
 * calls. Entries prefers the key matches, and ShowChoices gives the pane the list and the editor
 * the sorted first entry.
 */
#include "accounting/KeyIndex.h"

#include "services/InfoPane.h"
#include "services/CellEditorProposal.h"
#include "accounting/TotalsHelpers.h"
#include "services/ProgramSettings.h"
#include "core/ContCampo.h"
#include "document/DocumentHost.h"
#include "document/ODTabDati.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"

namespace {

constexpr char16_t kTab = u'\t';

// Shown text: the key, and after a tab the description when that is another column.
ContCampo MakeEntry(const CStringW& offered, const CStringW& description, bool withDescription) {
    // The description follows a tab only when it is a column of its own; the shown text is also
    // the sort key, so entries sort by key, then description.
    CStringW shown = offered;
    if (withDescription) {
        shown += kTab;
        shown += description;
    }
    ContCampo entry;
    entry.SetText(KeyIndex::kEntryTextKey, offered);
    entry.SetText(KeyIndex::kEntryShownKey, shown);
    entry.SetText(KeyIndex::kEntrySortKey, shown);
    return entry;
}

void ShowChoices(InfoPane& pane, const ListaContCampo& entries) {
    pane.SetChoices(entries);
    const CStringW proposal = pane.SortEntries();
    // Without an installed editor the pane still gets the list.
    if (CellEditorProposal* editor = GetCellEditorProposal()) editor->SetProposal(proposal);
}

} // namespace

KeyIndex::KeyIndex(RigaList* rowsIn, const CStringW& typedTextIn, int keyColumnIn, int descriptionColumnIn)
    : rows(rowsIn), typedText(typedTextIn), keyColumn(keyColumnIn),
      descriptionColumn(descriptionColumnIn), searchColumns{descriptionColumnIn} {}

void KeyIndex::Build() {
    // Nothing is added when there are no rows or too many; matches from earlier Build calls stay.
    if (!rows || !CurrentProgramSettings().IsWithinSmartFillLimit(rows->GetCount())) return;
    const char16_t levelMark = levelCharacters.GetAt(0);
    CStringW typed = typedText;
    typed.MakeUpper();
    // The description search ignores a typed level mark and surrounding blanks.
    CStringW searched = typed;
    // E.g. with level characters "-", typed "- bank" is compared as "- BANK" with keys and as
    // "BANK" with descriptions.
    if (searched.HasText() && levelCharacters.ContainsChar(searched.GetAt(0))) searched.DeleteAt(0);
    searched.TrimChar(u' ');

    CStringW cell, key, upperKey, offered, description, other;
    // From last to first, so of two rows offering the same text, the later one reaches seen first.
    for (int i = rows->GetCount() - 1; i >= 0; --i) {
        const RowRecord& row = *rows->RowAt(i);
        row.GetCellText(keyColumn, cell);
        key = partIndex >= 0 ? GetKeyPart(cell, partIndex) : cell;
        if (!key.HasText() || skipCharacters.ContainsChar(key.GetAt(0))) continue;
        if (levelMark != 0) {
            unsigned marks = 0;
            // E.g. with mark '-': "-1000" has one mark and offers "1000"; "--1000" and "1000" are
            // skipped.
            while (key.GetAt(marks) == levelMark)
                ++marks;
            if (marks != 1) continue;
            key.DeleteAt(0);
            // A lone mark offers nothing.
            if (!key.HasText()) continue;
        }
        upperKey = key;
        upperKey.MakeUpper();
        // Empty typed text matches every key.
        const bool isKeyMatch = !typed.HasText() || upperKey.StartsWith(typed);
        if (!isKeyMatch) {
            // Once any key match exists (from this list or an earlier Build), later rows are not
            // searched by description; description matches already found stay, but Entries hides
            // them.
            if (keyMatches.GetCount() > 0 || searchColumns.empty()) continue;
            bool found = false;
            for (int column : searchColumns) {
                row.GetCellText(column, other);
                other.MakeUpper();
                if (other.Contains(searched)) {
                    found = true;
                    break;
                }
            }
            if (!found) continue;
        }
        offered = key;
        if (prefix.HasText() && offered.HasText()) offered = prefix + offered;
        // Duplicates are checked on the text as offered, prefix included.
        if (!seen.AddIfAbsent(offered, i)) continue;
        row.GetCellText(descriptionColumn, description);
        const ContCampo entry = MakeEntry(offered, description, descriptionColumn != keyColumn);
        (isKeyMatch ? keyMatches : descriptionMatches).Add(entry);
    }
}

const ListaContCampo& KeyIndex::Entries() const {
    return keyMatches.GetCount() > 0 ? keyMatches : descriptionMatches;
}

void KeyIndex::CopyEntries(ListaContCampo& out) const {
    out.Assign(Entries());
}

void KeyIndex::ShowInInfoWindow() const {
    InfoPane* pane = GetInfoPane();
    if (!pane) return;
    pane->SetMode(InfoPane::kModeList);
    pane->Clear();
    ShowChoices(*pane, Entries());
}

void ShowMatchingEntries(RigaList* rows, const CStringW& typedText, int keyColumn, int descriptionColumn,
                         const CStringW& skipCharacters, const CStringW& levelCharacters,
                         const CStringW& prefix) {
    // A new index per call, so nothing carries over between calls.
    KeyIndex index(rows, typedText, keyColumn, descriptionColumn);
    index.skipCharacters = skipCharacters;
    index.levelCharacters = levelCharacters;
    index.prefix = prefix;
    index.Build();
    index.ShowInInfoWindow();
}

void ShowEqualEntries(const ODTabDati* table, const CStringW& text, int keyColumn, int descriptionColumn) {
    InfoPane* pane = GetInfoPane();
    if (!pane) return;
    // Cleared before the table check, so a null table leaves an empty pane and the editor's
    // proposal unchanged.
    pane->Clear();
    if (!table) return;
    CStringW wanted = text;
    wanted.MakeUpper();
    ListaContCampo entries;
    CStringW key, upperKey, description;
    const RigaList& rows = table->GetRows();
    for (int i = 0; i < rows.GetCount(); ++i) {
        rows.GetCellText(i, keyColumn, key);
        upperKey = key;
        upperKey.MakeUpper();
        // Exact match ignoring case, not a prefix; the description is always appended after a tab.
        if (upperKey != wanted) continue;
        rows.GetCellText(i, descriptionColumn, description);
        entries.Add(MakeEntry(key, description, true));
    }
    ShowChoices(*pane, entries);
}
