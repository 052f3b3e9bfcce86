#include "document/TextImport.h"

#include "core/CharClass.h"
#include "core/ContCampo.h"
#include "core/DateUtils.h"
#include "core/FileUtils.h"
#include "core/LangString.h"
#include "core/ListNode.h"
#include "core/ListaCStringRefSalvati.h"
#include "core/ListaContCampo.h"
#include "core/LocaleInfo.h"
#include "document/ColonnaList.h"
#include "document/DefStrutDatiExport.h"
#include "document/FieldTypeInfo.h"
#include "document/ODTabDati.h"
#include "document/OrvAction.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "services/CmdExecute_param.h"
#include "services/MsgMgr.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Walks the readable items of a bag once, in stored order. Looking each key
// up with GetText would rescan the bag per field: quadratic in a line of
// thousands of fields. Positions come from NextItem, which only
// answers items that lie whole inside the bag (key, 32-bit length low half
// first, the units).
template <class Visit> void ForEachItem(const ContCampo& bag, Visit visit) {
    const char16_t* data = bag.GetData();
    for (unsigned pos = bag.NextItem(ContCampo::kNoItem); pos != ContCampo::kNoItem;
         pos = bag.NextItem(pos)) {
        const uint32_t length = uint32_t(data[pos + 1]) | uint32_t(data[pos + 2]) << 16;
        visit(int(data[pos]), std::u16string_view(data + pos + 3, length));
    }
}

CStringW ToText(std::u16string_view units) {
    CStringW text;
    text.SetText(units.data(), unsigned(units.size()));
    return text;
}

// Column number by field position; 0 for a position without a column.
std::vector<int> ColumnsByPosition(const ContCampo& mapping) {
    std::vector<int> columns;
    ForEachItem(mapping, [&](int position, std::u16string_view value) {
        if (!ContCampo::IsValidFieldKey(position)) return;
        if (size_t(position) >= columns.size()) columns.resize(size_t(position) + 1, 0);
        // The first item of a key counts, as for GetText.
        if (columns[size_t(position)] == 0) columns[size_t(position)] = ToText(value).ToLong();
    });
    return columns;
}

void ConvertForMode(const FieldTypeInfo& type, int mode, CStringW& text) {
    switch (mode) {
    case kImportModeStored:
        type.SanitizeStoredText(text);
        break;
    case kImportModeText:
        type.NormalizeImportedText(text);
        break;
    default:
        type.ParseInput(text);
        break;
    }
}

bool IsNumberType(const FieldTypeInfo& type) {
    return type.Type == FieldTypeInfo::kNumber || type.Type == FieldTypeInfo::kAmount;
}

// A date cell's text that gives no date at all: nothing, or only zeros.
bool GivesNoDate(const CStringW& converted) {
    return converted.Units().find_first_not_of(u'0') == std::u16string_view::npos;
}

// A date text with a mark after its last digit ("05.01.2024.", "2024-01-05-"):
// a part may have been cut off, so the date it seems to give is not taken.
bool EndsWithMarkAfterDigits(const CStringW& text) {
    const std::u16string_view s = text.Units();
    const size_t last = s.find_last_of(u"0123456789");
    if (last == std::u16string_view::npos || last + 1 == s.size()) return false;
    const std::u16string_view after = s.substr(last + 1);
    return std::none_of(after.begin(), after.end(), IsLetterW);
}

void ReportCell(ODTabDati& table, const CStringW& subject, const CStringW& message, int id, int row,
                int column) {
    if (MsgMgr* messages = GetMsgMgr())
        messages->AddMessage(MessageRecord(table.GetUnitRef(), row, column, subject, message, id));
}

void ReportTimeLeftOut(ODTabDati& table, const CStringW& imported, CStringW date, int row, int column) {
    date.FormatIsoDate();
    CStringW message = LoadLangString(kImportTimeLeftOutMessage);
    message.ReplaceFirst(CStringW(u"@1"), date);
    ReportCell(table, imported, message, kImportTimeLeftOutMessage, row, column);
}

} // namespace

char16_t GetFieldSeparator(int format) {
    switch (format) {
    case DefStrutDatiExport::kFormatAscii:
        return u',';
    case DefStrutDatiExport::kFormatCsv: {
        const LocaleInfo* locale = GetLocaleInfoCache();
        const char16_t separator = locale ? locale->ListChar() : 0;
        return separator ? separator : u';';
    }
    default:
        return u'\t';
    }
}

CStringW GetTextFormatName(int format) {
    switch (format) {
    case DefStrutDatiExport::kFormatText:
        return LoadLangString(kTextFormatNameText);
    case DefStrutDatiExport::kFormatAscii:
        return LoadLangString(kTextFormatNameAscii);
    case DefStrutDatiExport::kFormatCsv:
        return LoadLangString(kTextFormatNameCsv);
    default:
        return CStringW(u" ");
    }
}

char16_t DetectFieldSeparator(const CStringW& text) {
    const LocaleInfo* locale = GetLocaleInfoCache();
    const char16_t candidates[4] = {u'\t', locale ? locale->ListChar() : char16_t(0), u';', u','};
    // The first ten lines decide; a long single line is looked at whole.
    const std::u16string_view units = text.Units();
    size_t end = 0;
    for (int lines = 0; end < units.size() && lines < 10; ++end) {
        if (units[end] != u'\r' && units[end] != u'\n') continue;
        if (end + 1 < units.size() && (units[end + 1] == u'\r' || units[end + 1] == u'\n') &&
            units[end + 1] != units[end])
            ++end;
        ++lines;
    }
    const std::u16string_view head = units.substr(0, end);
    // The order that decides between candidates: right after a closing quote,
    // then anywhere, then only between two digits (a number's "1,250.00").
    constexpr int kNotFound = 3;
    int rank[4] = {kNotFound, kNotFound, kNotFound, kNotFound};
    for (size_t i = 0; i < head.size(); ++i) {
        const char16_t ch = head[i];
        const bool inNumber = (ch == u',' || ch == u'.') && i > 0 && IsDigitW(head[i - 1]) &&
                              i + 1 < head.size() && IsDigitW(head[i + 1]);
        for (int c = 0; c < 4; ++c) {
            if (!candidates[c]) continue;
            if (ch == candidates[c]) rank[c] = std::min(rank[c], inNumber ? 2 : 1);
            if (ch == u'"' && i + 1 < head.size() && head[i + 1] == candidates[c]) rank[c] = 0;
        }
    }
    // No program writes a tab inside a field of a text meant to be read at
    // another mark.
    if (rank[0] != kNotFound) return u'\t';
    // The mark that splits the most lines into as many fields as the header
    // is the text's own, whatever its descriptions and amounts hold: a line
    // of one field more or less does not outvote the others.
    const CStringW headText = ToText(head);
    const auto linesLikeHeader = [&](char16_t separator) {
        ListaContCampo lines;
        std::vector<int> counts;
        lines.ParseLines(headText, separator, true, ContCampo::kQuoteAtFieldStart, &counts);
        // Where the text goes on, its last line here may end inside a quoted field.
        if (head.size() < units.size() && !counts.empty()) counts.pop_back();
        int header = 0;
        int alike = 0;
        ContCampo line;
        for (size_t i = 0; i < counts.size(); ++i) {
            if (!lines.GetAt(int(i), line) || line.IsEmpty()) continue;
            if (header == 0) header = counts[i];
            if (counts[i] == header) ++alike;
        }
        // A header alone, or of one field, shows nothing.
        return header > 1 && alike > 1 ? alike : 0;
    };
    int best = 0;
    int bestAlike = 0;
    for (int c = 1; c < 4; ++c) {
        if (rank[c] == kNotFound) continue;
        const int alike = linesLikeHeader(candidates[c]);
        if (best && (alike < bestAlike || (alike == bestAlike && rank[c] >= rank[best]))) continue;
        best = c;
        bestAlike = alike;
    }
    return best ? candidates[best] : 0;
}

bool LoadImportText(const DefStrutDatiExport& definition, ListaContCampo& lines,
                    const CStringW* clipboardText) {
    lines.RemoveAll();
    CStringW text;
    if (definition.importFromClipboard) {
        if (clipboardText) text = *clipboardText;
    } else {
        if (!definition.fileName.HasText()) return false;
        if (!FileExists(definition.fileName)) {
            if (MsgMgr* messages = GetMsgMgr())
                messages->ReportValue(definition.fileName, kImportFileNotFoundMessage);
            return false;
        }
        CStringA bytes;
        if (!ReadFileBytes(definition.fileName, bytes)) return false;
        const std::string_view all(bytes.GetData() ? bytes.GetData() : "", bytes.GetLength());
        // A binary file split at its line ends would give rows of raw bytes.
        if (!IsPlainTextBytes(all, definition.utf8)) {
            if (MsgMgr* messages = GetMsgMgr())
                messages->ReportValue(definition.fileName, kImportNotTextMessage);
            return false;
        }
        DecodeTextBytes(all, text, definition.utf8);
    }
    std::vector<ListaContCampo::QuoteAsCharacter> quoteAsCharacter;
    lines.ParseLines(text, definition.separator, true, ContCampo::kQuoteAtFieldStart, nullptr,
                     &quoteAsCharacter);
    // Such a line is taken, but not as a quoting program meant it: the user
    // is told which one, by its line in the text and as written.
    if (MsgMgr* messages = GetMsgMgr()) {
        for (const auto& entry : quoteAsCharacter) {
            CStringW message = LoadLangString(kQuoteAsCharacterMessage);
            CStringW line;
            line.SetInt(entry.line, true);
            message.ReplaceFirst(CStringW(u"@1"), line);
            messages->AddMessage(MessageRecord(nullptr, MessageRecord::kRowNone, MessageRecord::kColumnNone,
                                               entry.text, message, kQuoteAsCharacterMessage));
        }
    }
    return true;
}

int MapHeaderToColumns(const ODTabDati& table, ListaContCampo& lines, ContCampo& mapping) {
    mapping.Clear();
    ContCampo header;
    if (!lines.GetAt(0, header)) return 0;
    lines.RemoveAt(0);
    const ColonnaList& columns = table.GetBaseColumns();
    MsgMgr* messages = GetMsgMgr();
    const CStringW skipped(kSkippedHeader);
    // Fields are numbered from 1 up to the last one present; an empty field
    // between names is a header without a column too.
    int expected = 1;
    const auto mapField = [&](int position, const CStringW& name) {
        int column = 0;
        if (columns.FindColumnById(name, column, true) && column > 0) {
            mapping.SetInt(position, column);
        } else if (name != skipped && messages) {
            messages->ReportValue(name, kUnknownHeaderMessage);
        }
    };
    ForEachItem(header, [&](int position, std::u16string_view value) {
        if (position < expected) return;
        for (; expected < position; ++expected)
            mapField(expected, CStringW());
        mapField(position, ToText(value));
        expected = position + 1;
    });
    return expected - 1;
}

std::vector<int> RecordStartLines(const ListaContCampo& lines) {
    std::vector<int> starts;
    int line = 1;
    for (const ListNode* node = lines.GetFirstNode(); node; node = node->GetNext()) {
        starts.push_back(line);
        if (const auto* record = static_cast<const ContCampo*>(node->GetStorage()))
            ForEachItem(*record, [&](int, std::u16string_view value) {
                for (size_t i = 0; i < value.size(); ++i) {
                    const char16_t c = value[i];
                    if (c != u'\r' && c != u'\n') continue;
                    ++line;
                    if (i + 1 < value.size() && (value[i + 1] == u'\r' || value[i + 1] == u'\n') &&
                        value[i + 1] != c)
                        ++i;
                }
            });
        ++line;
    }
    return starts;
}

int LeaveOutLinesBeyondHeader(ListaContCampo& lines, int headerFields, const std::vector<int>& recordLines,
                              const ODTabDati& table) {
    MsgMgr* messages = GetMsgMgr();
    int record = 0;
    int leftOut = 0;
    lines.ForEach([&](void* element) {
        ++record;
        auto& line = *static_cast<ContCampo*>(element);
        bool beyond = false;
        ForEachItem(line, [&](int position, std::u16string_view value) {
            beyond = beyond || (position > headerFields && value.find_first_not_of(u' ') != value.npos);
        });
        if (!beyond) return;
        line.Clear();
        ++leftOut;
        const int source = size_t(record) < recordLines.size() ? recordLines[size_t(record)] : 0;
        const MsgMgr::SourceLineScope named(messages, source);
        if (messages) messages->ReportInUnit(table.GetUnitRef(), kMoreFieldsThanHeaderMessage);
    });
    return leftOut;
}

void BuildImportedRows(const ListaContCampo& lines, const ContCampo& mapping, RigaList& rows) {
    const std::vector<int> columns = ColumnsByPosition(mapping);
    // Walked by node: reaching line i by index would start from an end each time.
    for (const ListNode* node = lines.GetFirstNode(); node; node = node->GetNext()) {
        const auto* line = static_cast<const ContCampo*>(node->GetStorage());
        if (!line) continue;
        RowRecord row;
        ForEachItem(*line, [&](int position, std::u16string_view value) {
            if (size_t(position) >= columns.size() || columns[size_t(position)] <= 0) return;
            CStringW text = ToText(value);
            text.TrimChar(u' ');
            if (text.HasText()) row.SetCellText(columns[size_t(position)], text);
        });
        // A line that fills no column holds nothing the user gave.
        if (row.Values().IsEmpty()) continue;
        rows.Append(row, true);
    }
}

void NormalizeImportedRow(ODTabDati& table, int mode, RowRecord& row, int tableRow) {
    std::vector<std::pair<int, CStringW>> cells;
    ForEachItem(row.Values(), [&](int column, std::u16string_view value) {
        if (ContCampo::IsValidFieldKey(column)) cells.emplace_back(column, ToText(value));
    });
    std::stable_sort(cells.begin(), cells.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Each cell is read into its stored form first; the cells that depend on
    // each other (a sign that turns the row round) are then seen together,
    // as they will be stored, before each is checked alone.
    RowRecord converted;
    // Column and imported text of the dates whose time was left out.
    std::vector<std::pair<int, CStringW>> timesLeftOut;
    // Columns whose cell reads as nothing: checked for their message only.
    std::vector<int> emptied;
    int previous = 0;
    for (auto& [column, text] : cells) {
        // A bag read from outside may repeat a key; its first value is the cell.
        if (column == previous) continue;
        previous = column;
        text.TrimChar(u' ');
        const CStringW imported(text);
        FieldTypeInfo type;
        if (!table.GetColumnType(column, type)) {
            text.Clear();
        } else if (mode == kImportModeText && IsNumberType(type)) {
            const ImportedNumber read = ReadImportedNumber(text);
            if (read.kind == ImportedNumber::kNotANumber) {
                ReportCell(table, read.trimmed, LoadLangString(kImportNotNumericMessage),
                           kImportNotNumericMessage, tableRow, column);
                continue;
            }
            if (read.kind == ImportedNumber::kNumberAndWord) {
                CStringW message = LoadLangString(kImportWordLeftOutMessage);
                message.ReplaceFirst(CStringW(u"@1"), read.number);
                ReportCell(table, read.trimmed, message, kImportWordLeftOutMessage, tableRow, column);
            }
            text = read.number;
            ConvertForMode(type, mode, text);
        } else {
            // Another program's date with its time: the date is taken and the
            // time named once the date is accepted, as the word after a number is.
            bool timeLeftOut = false;
            if (mode == kImportModeText && type.Type == FieldTypeInfo::kDate) {
                const unsigned dateLength = IsoDateLengthBeforeTime(text.Units());
                timeLeftOut = dateLength > 0;
                if (timeLeftOut) text.Truncate(dateLength);
            }
            ConvertForMode(type, mode, text);
            // A date text that gives no date, or that may have lost a part, is
            // the user's, not an empty cell.
            if (mode != kImportModeStored && type.Type == FieldTypeInfo::kDate && imported.HasText() &&
                (GivesNoDate(text) || EndsWithMarkAfterDigits(imported))) {
                const int id = ValidationMessageId(kValidBadDate);
                ReportCell(table, imported, LoadLangString(id), id, tableRow, column);
                continue;
            }
            if (timeLeftOut) timesLeftOut.emplace_back(column, imported);
        }
        if (text.HasText())
            converted.SetCellText(column, text);
        else
            emptied.push_back(column);
    }
    if (OrvAction* logic = table.GetAction())
        logic->PrepareImportedRow(table.GetUnitId(), converted, tableRow);
    // Checked column by column, an emptied cell too (its column may be unknown).
    std::vector<std::pair<int, CStringW>> checked;
    ForEachItem(converted.Values(),
                [&](int column, std::u16string_view value) { checked.emplace_back(column, ToText(value)); });
    for (int column : emptied)
        checked.emplace_back(column, CStringW());
    std::stable_sort(checked.begin(), checked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    ContCampo accepted;
    for (auto& [column, text] : checked) {
        if (!table.ValidateCellText(tableRow, column, text) || !text.HasText()) continue;
        accepted.SetText(column, text);
        for (const auto& [dated, imported] : timesLeftOut)
            if (dated == column) ReportTimeLeftOut(table, imported, text, tableRow, column);
    }
    row.SetValues(accepted);
}

void NormalizeImportedRows(ODTabDati& table, int mode, RigaList& rows, int firstTableRow) {
    for (int i = 0; i < rows.GetCount(); ++i)
        if (RowRecord* row = rows.RowAt(i))
            NormalizeImportedRow(table, mode, *row, firstTableRow < 0 ? -1 : firstTableRow + i);
}

bool CanImportInto(const ODTabDati* table) {
    return table && !table->IsProtectedTable() && table->GetSaveRows() &&
           table->GetUnitId() != OrvDataUnit::kParameterTableId;
}

TextImportResult ImportRowsIntoTable(ODTabDati& table, DefStrutDatiExport& definition, int insertAt,
                                     bool recordUndo, const CStringW* clipboardText) {
    TextImportResult result;
    OrvCartella* document = table.GetDocument();
    if (document) definition.fileName = document->ResolvePath(definition.fileName, false);
    result.path = definition.fileName;
    definition.separator = GetFieldSeparator(definition.format);
    RigaList rows;
    {
        ListaContCampo lines;
        if (!LoadImportText(definition, lines, clipboardText)) return result;
        result.read = true;
        if (definition.columnHeader) {
            const std::vector<int> recordLines = RecordStartLines(lines);
            const int headerFields = MapHeaderToColumns(table, lines, definition.mapping);
            // A text whose header names no column is not a table of this kind.
            if (definition.mapping.IsEmpty()) {
                result.noColumnNamed = true;
                return result;
            }
            LeaveOutLinesBeyondHeader(lines, headerFields, recordLines, table);
        }
        BuildImportedRows(lines, definition.mapping, rows);
    }
    // Messages name the row each line becomes once inserted.
    NormalizeImportedRows(table, definition.format, rows,
                          insertAt >= 0 && insertAt < table.GetRowCount() ? insertAt : table.GetRowCount());
    if (definition.autocomplete)
        if (OrvAction* logic = table.GetAction()) logic->ProcessImportedRows(table.GetUnitId(), &rows);
    if (document && document->InsertRows(&table, kImportUndoText, recordUndo, &rows, insertAt))
        result.rowsInserted = rows.GetCount();
    // The lines and rows of a large text leave many free buffers behind.
    rows.Clear();
    TrimStringPool();
    return result;
}

TextImportResult ImportTextFileRows(ODTabDati& table, const CStringW& path, int insertBeforeRow,
                                    const CStringW& options, bool recordUndo) {
    DefStrutDatiExport definition;
    definition.fileName = path;
    ParseLetterOption(options, u'A', definition.autocomplete);
    return ImportRowsIntoTable(table, definition, insertBeforeRow > 0 ? insertBeforeRow - 1 : -1, recordUndo);
}
