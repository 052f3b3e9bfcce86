/*
 * Writes accounting transactions as tab-separated text. ExportTransactions builds the fixed
 * layout, which is a ContCampo whose keys 1..n hold column numbers. WriteTransactions takes either
 * every row or only those whose date falls in the period. WriteRows resolves the path against the
 * document, builds the whole text in memory through AppendLines, then hands it to
 * WriteRowsTextFile in a single call.
 */
#include "export/AccountingTextExport.h"

#include "accounting/ContBase.h"
#include "core/ContCampo.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "document/RowsTextExport.h"
#include "services/ProgressIndicator.h"
#include "services/ProgressScope.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The cell tested against the period when period filtering is on.
constexpr int kDateColumn = 1010;

} // namespace

AccountingTextExport::AccountingTextExport(ContBase* accounting, const CStringW& fileName, bool utf8)
    : accounting_(accounting), fileName_(fileName), utf8_(utf8) {
    // Filtering starts off, so every transaction is written unless the caller switches it on
    // through GetOptions.
    options_.period.periodOn = false;
}

void AccountingTextExport::MakeTransactionsLayout(ContCampo& layout) {
    layout.Clear();
    // Entry i goes to key i+1: the ten columns land on keys 1..10, with key 1 holding 1010 (the
    // date).
    for (size_t i = 0; i < std::size(kTransactionsLayout); ++i)
        layout.SetInt(int(i) + 1, kTransactionsLayout[i]);
}

bool AccountingTextExport::ExportTransactions() {
    ContCampo layout;
    MakeTransactionsLayout(layout);
    return WriteTransactions(layout);
}

bool AccountingTextExport::WriteTransactions(const ContCampo& layout) {
    ODTabDati* transactions = accounting_ ? accounting_->GetTransactions() : nullptr;
    if (!transactions) return false;
    const RigaList& all = transactions->GetRows();
    // Every row is in a period that is off: no copy needed.
    if (!options_.period.periodOn) return WriteRows(fileName_, &all, layout);
    RigaList rows;
    CStringW date;
    // Null rows are skipped, and rows keep their table order.
    for (int i = 0; i < all.GetCount(); ++i) {
        const RowRecord* row = all.RowAt(i);
        if (!row) continue;
        row->GetCellText(kDateColumn, date);
        if (options_.period.Contains(date)) rows.Append(*row, false);
    }
    return WriteRows(fileName_, &rows, layout);
}

void AccountingTextExport::AppendLines(const RigaList& rows, const ContCampo& layout, std::u16string& out) {
    // A layout with no keys gives no columns, so each row becomes just CR LF.
    const int columnCount = layout.MaxKey();
    std::vector<int> columns(size_t(std::max(columnCount, 0)));
    for (int p = 1; p <= columnCount; ++p)
        columns[size_t(p - 1)] = layout.GetLong(p);
    ProgressScope progress(rows.GetCount(), kRowsTextSavingMessage);
    ProgressIndicator* indicator = GetProgressIndicator();
    CStringW value;
    for (int i = 0; i < rows.GetCount(); ++i) {
        if (indicator) indicator->Step(1);
        const RowRecord* row = rows.RowAt(i);
        for (size_t p = 0; p < columns.size(); ++p) {
            // The tab comes before every field but the first, even for a null row, so a null row
            // still yields columnCount minus one tabs.
            if (p > 0) out.push_back(u'\t');
            if (!row) continue;
            std::u16string_view units;
            // The stored cell text is used in place when the row offers it; otherwise it is copied
            // into value, which is reused for every cell.
            if (!row->GetCellView(columns[p], units)) {
                row->GetCellText(columns[p], value);
                units = value.Units();
            }
            ContCampo::AppendQuotedField(out, units, u'\t');
        }
        out.append(u"\r\n");
    }
}

bool AccountingTextExport::WriteRows(const CStringW& fileName, const RigaList* rows,
                                     const ContCampo& layout) {
    const OrvCartella* document = accounting_ ? accounting_->GetDocument() : nullptr;
    // Without a document the file name is used as given.
    const CStringW path = document ? document->ResolvePath(fileName, false) : fileName;
    std::u16string lines;
    // Null rows produce an empty text, which is still handed on to be written.
    if (rows) {
        // About the size of a transaction's line, so the text grows a few times only.
        lines.reserve(size_t(rows->GetCount()) * 64);
        AppendLines(*rows, layout, lines);
    }
    return WriteRowsTextFile(document, path, lines, utf8_);
}
