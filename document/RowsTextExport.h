#pragma once
// Table rows out as delimited text, the step the grid's "Export rows to txt"
// runs without any window: the chosen columns of a range of rows, each cell in
// the format's form (format 1 dates and times in ISO form, the others as the
// cell editor shows them), written by ListaContCampo::ToText with quoting so
// that the import reads every cell back exactly.

#include "core/CStringW.h"

#include <string_view>
#include <vector>

class ColonnaList;
class DefStrutDatiExport;
class ODTabDati;
class OrvCartella;

// "Error: saving to disk not possible", with the path.
inline constexpr int kRowsTextSaveFailedMessage = 3061;
// "Wait! Saving file:", while the rows are turned into text.
inline constexpr int kRowsTextSavingMessage = 3114;

// The columns an export writes: with visibleOnly the view's shown columns in
// view order, else every base column in base order.
std::vector<int> GetRowsTextColumns(const ODTabDati& table, const ColonnaList& view, bool visibleOnly);

// The text of rows firstRow..lastRow (clamped to the table) of columns, with
// the XML names as first line when the options ask for a header. language
// is the one the cell editor formats in. A progress scope counts the rows.
void BuildRowsText(const ODTabDati& table, const DefStrutDatiExport& options, const std::vector<int>& columns,
                   int firstRow, int lastRow, int language, CStringW& out);

// Writes text to path in the options' encoding through a temporary file, so
// a failed write leaves the old file; the document's own file and its backup
// are refused. A failure is reported (3061 with the path) and answers false.
bool WriteRowsTextFile(const ODTabDati& table, const CStringW& path, const CStringW& text, bool utf8);
// The same for a text of document's rows not tied to one table (document may be null).
bool WriteRowsTextFile(const OrvCartella* document, const CStringW& path, std::u16string_view text,
                       bool utf8);
