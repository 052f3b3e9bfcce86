#pragma once
// Rows from delimited text: the import of the command language ("import")
// and of the grid. The steps are separate so that the grid (which maps the
// fields to its view's columns when the text has no header line) and the
// accounting imports (which convert with their own modes) can run them in
// their own order:
//
//   separator = GetFieldSeparator(format)  ->  LoadImportText
//   -> MapHeaderToColumns and LeaveOutLinesBeyondHeader (with a header line)
//   ->  BuildImportedRows
//   -> NormalizeImportedRows  ->  the kind's logic (autocomplete)  ->  insert
//
// ImportRowsIntoTable runs them all. The text comes from outside: every step
// is bounded by what was read, a malformed text gives rows without the
// values it cannot carry, never a crash, and a text that cannot be read
// changes nothing.

#include "core/CStringW.h"
#include "core/ImportedNumber.h"

#include <vector>

class ContCampo;
class DefStrutDatiExport;
class ListaContCampo;
class ODTabDati;
class RigaList;
class RowRecord;

// Text of the import's undo step: "Import".
inline constexpr int kImportUndoText = 3331;
// "Field non found", with the header as subject.
inline constexpr int kUnknownHeaderMessage = 3056;
// "File not found: cannot load".
inline constexpr int kImportFileNotFoundMessage = 3059;
// The file holds a NUL byte or invalid UTF-8: it is no text.
inline constexpr int kImportNotTextMessage = 3289;
// "Must be a numeric value": a format 1 number whose cut would drop digits.
inline constexpr int kImportNotNumericMessage = 3026;
// "Line @1: a double quote that does not close was read as a character",
// with the line as written: a group opened at a field's start that did not
// close properly is no group, so it does not take the lines after it.
inline constexpr int kQuoteAsCharacterMessage = 3309;
// Names of formats 1 "Text [*.TXT]", 2 "ASCII format [*.TXT]", 3 "CSV".
inline constexpr int kTextFormatNameText = 1105;
inline constexpr int kTextFormatNameAscii = 1104;
inline constexpr int kTextFormatNameCsv = 1106;
// A header field that names no column on purpose.
inline constexpr char16_t kSkippedHeader[] = u"$$$";

// Format 2 ',', 3 the user's list separator (';' without the locale cache or
// when it has none), any other TAB.
char16_t GetFieldSeparator(int format);

// The format's name as the dialogs list it; " " for any other format.
CStringW GetTextFormatName(int format);

// The separator of a text from another program, judged on its first ten
// lines: TAB when any occurs. Else, of the user's list separator, ';' and ','
// found there, the one that splits the most lines into as many fields as the
// first line (quotes honoured; more than one field, the first line and at
// least one other). Where they tie (a text of one line, or none splits
// alike), the order decides: the first that directly follows a double quote,
// else the first found outside a number, else the first found only between
// two digits ("1,250.00"), in the order list separator, ';', ','. 0 when none
// occurs.
char16_t DetectFieldSeparator(const CStringW& text);

// The definition's text split into lines of fields at its separator
// (ListaContCampo::ParseLines with quoting; an empty line is a line without
// fields; a line read with an opening quote as a character is reported,
// 3309). With the clipboard flag the text is clipboardText (null: the clipboard holds none);
// otherwise the definition's file, decoded by ReadTextFile's rules with the
// definition's UTF-8 flag (ChooseTextEncoding). False, lines empty,
// for an empty file name, a file that does not exist (message 3059), one that
// cannot be read (a folder, no permission) or one that is no text (a NUL byte,
// invalid UTF-8 or UTF-16 under the reading rules; message 3289).
bool LoadImportText(const DefStrutDatiExport& definition, ListaContCampo& lines,
                    const CStringW* clipboardText = nullptr);

// The first line names the columns: it is taken out of lines, and every field
// that equals a column's XML name (case-sensitive, not trimmed) maps its
// position to that column's number. "$$$" is skipped silently; any other
// name without a column is reported (3056) and its field ignored. Returns the
// header's number of fields up to its last non-empty one (0: no line).
int MapHeaderToColumns(const ODTabDati& table, ListaContCampo& lines, ContCampo& mapping);

// The line of the text each record of lines starts at, from 1: a quoted field
// over several lines counts each of its line ends, as the reader does.
std::vector<int> RecordStartLines(const ListaContCampo& lines);

// "more fields than the header, the line is not imported", after the line's number.
inline constexpr int kMoreFieldsThanHeaderMessage = 9719;
// The lines under a header of headerFields fields that hold a value (not
// only blanks) beyond its last field: read by position, their values would
// land under the wrong columns. Each is emptied, so that it gives no row, and
// named in table's unit by its line (recordLines[i + 1] for lines' record i,
// as RecordStartLines gave them with the header first; 0 names none). Empty
// fields beyond the header (a trailing separator) are no value. Returns how
// many were left out.
int LeaveOutLinesBeyondHeader(ListaContCampo& lines, int headerFields, const std::vector<int>& recordLines,
                              const ODTabDati& table);

// One row per line, appended with a new key: each field whose position maps
// to a column number above 0 becomes that column's cell, blanks trimmed (an
// empty field gives no cell). A line that gives no cell gives no row. The
// table is not consulted.
void BuildImportedRows(const ListaContCampo& lines, const ContCampo& mapping, RigaList& rows);

// "Read as @1: the text after the number was left out", the cell's text as
// subject: a number followed by a word ("12.50 CHF") is read as the number.
inline constexpr int kImportWordLeftOutMessage = 9711;
// "Read as @1: the time after the date was left out", the cell's text as
// subject: an ISO date followed by a time ("2024-01-05 10:00:00").
inline constexpr int kImportTimeLeftOutMessage = 9714;
// "The import reported @1 messages: ...": the one box of an import that
// reported more than one message.
inline constexpr int kImportMessagesSummaryText = 9713;

// Conversion modes of NormalizeImportedRow (the text format is passed).
inline constexpr int kImportModeStored = 0;
inline constexpr int kImportModeText = 1;
// The row's cells, in column order, trimmed, emptied when the table lacks the
// column, brought to the stored form of the column's type (mode 0: a stored
// value cleaned; 1: the text format's own form; any other: typed input
// parsed) and validated by the table at row -1 (its messages reported). Only
// accepted values stay; input texts and the row's other data are kept.
// Every message names `tableRow`, the row the values will have in the table
// (-1: not known). In mode 1 numbers are read by ReadImportedNumber: one that
// is none is refused (3026), one with a word is kept without it and named
// (9711); a date followed by a time is kept without the time and named
// (9714). Outside the stored mode, a date text that gives no date (no digits,
// "0", "00.00.0000", digits of another script) or that has a mark after its
// last digit ("05.01.2024.") is refused as an invalid date rather than
// emptied or read.
void NormalizeImportedRow(ODTabDati& table, int mode, RowRecord& row, int tableRow = -1);
void NormalizeImportedRows(ODTabDati& table, int mode, RigaList& rows, int firstTableRow = -1);

// A table the import may add rows to: not protected, its rows saved with the
// file, and not the file parameter table.
bool CanImportInto(const ODTabDati* table);

struct TextImportResult {
    // False: the text could not be read and nothing changed.
    bool read = false;
    // True: the header line named no column, and nothing changed.
    bool noColumnNamed = false;
    int rowsInserted = 0;
    // The file name as resolved against the document's folder.
    CStringW path;
};

// The whole import into table: the file name resolved against the document's
// folder (the definition keeps the resolved name), the separator taken from
// the format, the text read, the header mapped when the definition has one,
// the rows built and converted with the format as mode, completed by the
// kind's logic with autocomplete, and inserted before index insertAt (below 0
// or past the end: appended) as one undo step "Import" when recordUndo.
// The caller decides whether the table may take rows (CanImportInto).
TextImportResult ImportRowsIntoTable(ODTabDati& table, DefStrutDatiExport& definition, int insertAt,
                                     bool recordUndo, const CStringW* clipboardText = nullptr);

// The command language's import of a text file with a header line (TAB
// separated, UTF-8 without a byte-order mark): insertBeforeRow is the row
// number before which the rows go (0 or less, or past the end: appended);
// letter A of options lets the kind's logic complete the rows.
TextImportResult ImportTextFileRows(ODTabDati& table, const CStringW& path, int insertBeforeRow,
                                    const CStringW& options, bool recordUndo);
