// Rows as delimited text: export (cells to text, written to a file) and import
// (read, split, mapped, converted, inserted) of 100,000 rows x 10 columns into
// a plain table, some values quoted and some with line breaks, then
// ListaContCampo::ParseLines alone on a text whose every field is quoted, and
// on one whose every line opens a quote it never closes.
// Each must be linear: 200,000 rows at most 2.2x the time of 100,000. Figures
// are the best of three runs, with MB/s of the text.
#include "core/CStringW.h"
#include "core/CoreGlobals.h"
#include "core/ListaCStringRefSalvati.h"
#include "core/ListaContCampo.h"
#include "core/Utf8.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/DefStrutDatiExport.h"
#include "document/FieldTypeInfo.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OrvAction.h"
#include "document/OrvCartella.h"
#include "document/RowsTextExport.h"
#include "document/TextImport.h"
#include "services/MsgMgr.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 10;
constexpr int kFirstColumn = 1001;
constexpr int kRuns = 3;

class BenchLogic : public OrvAction {
public:
    BenchLogic(OrvCartella* document, const NewFileDescriptor& descriptor)
        : OrvAction(document, &descriptor) {}
};

ODTabDati* AddTable(OrvCartella& document, int id) {
    auto table = std::make_unique<ODTabDati>(&document, id);
    table->SetName(Utf8ToText("Rows" + std::to_string(id)));
    table->SetSaveRows(true);
    table->SetSaveStructure(true);
    ColonnaList view;
    view.SetViewNumber(1);
    for (int c = 0; c < kColumns; ++c) {
        FieldTypeInfo type(c == 0   ? FieldTypeInfo::kDate
                           : c == 1 ? FieldTypeInfo::kAmount
                                    : FieldTypeInfo::kString);
        if (type.Type == FieldTypeInfo::kAmount) type.Decimals = 2;
        view.InsertColumn(
            ColumnRecord(Utf8ToText("Column" + std::to_string(c + 1)), kFirstColumn + c, type, 100), -1);
    }
    table->GetViews().SetView(view);
    ODTabDati* raw = table.get();
    document.AddUnit(std::move(table));
    return raw;
}

void Fill(ODTabDati& table, int rows) {
    char buffer[96];
    for (int i = 0; i < rows; ++i) {
        RowRecord row;
        std::snprintf(buffer, sizeof buffer, "2026%02d%02d", i % 12 + 1, i % 28 + 1);
        row.SetCellText(kFirstColumn, Utf8ToText(buffer));
        std::snprintf(buffer, sizeof buffer, "%d.%02d", i * 7 % 100000, i % 100);
        row.SetCellText(kFirstColumn + 1, Utf8ToText(buffer));
        row.SetCellText(kFirstColumn + 2, Utf8ToText(i % 3 ? "Rent, March" : "Invoice \"42\""));
        for (int c = 3; c < kColumns; ++c) {
            std::snprintf(buffer, sizeof buffer, "V%d-%d", c, i % 97);
            row.SetCellText(kFirstColumn + c, Utf8ToText(buffer));
        }
        table.GetRows().Append(row, true);
    }
}

double Best(const std::function<void()>& run) {
    double best = 1e9;
    for (int r = 0; r < kRuns; ++r) {
        const auto start = std::chrono::steady_clock::now();
        run();
        best =
            std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    InitCoreGlobals();
    MsgMgr messages;
    SetMsgMgr(&messages);
    const std::string folder = argc > 1 ? argv[1] : "/tmp";
    // A second argument changes the base row count (twice it for the check).
    const int base = argc > 2 ? std::max(1000, std::atoi(argv[2])) : 100000;
    double first[4] = {};
    for (const int rows : {base, 2 * base}) {
        const NewFileDescriptor descriptor(990, 100, 100);
        OrvCartella document(descriptor);
        document.SetAction(std::make_unique<BenchLogic>(&document, descriptor));
        document.EnsureParameterTable();
        document.SetFileName(Utf8ToText(folder + "/rows_text_bench.qv2"));
        ODTabDati* source = AddTable(document, 100);
        Fill(*source, rows);
        const CStringW path = Utf8ToText(folder + "/rows_text_bench.txt");
        DefStrutDatiExport options;
        const std::vector<int> columns = GetRowsTextColumns(*source, source->GetBaseColumns(), false);
        CStringW text;
        const double exported = Best([&] {
            BuildRowsText(*source, options, columns, 0, rows - 1, 0, text);
            WriteRowsTextFile(*source, path, text, true);
        });
        const double megabytes = double(TextToUtf8(text).size()) / 1e6;
        int id = 200;
        double imported = Best([&] {
            ODTabDati* target = AddTable(document, id++);
            DefStrutDatiExport in;
            in.fileName = path;
            ImportRowsIntoTable(*target, in, -1, false);
            if (target->GetRowCount() != rows) std::printf("  import gave %d rows\n", target->GetRowCount());
            document.DeleteUnit(target->GetUnitId());
        });
        // Every field quoted, a third of them across a line end.
        std::u16string quoted;
        for (int i = 0; i < rows; ++i) {
            for (int c = 0; c < kColumns; ++c) {
                if (c) quoted += u'\t';
                quoted += c % 3 ? u"\"value, quoted\"" : u"\"two\r\nlines\"";
            }
            quoted += u"\r\n";
        }
        CStringW whole;
        whole.SetText(quoted.data(), unsigned(quoted.size()));
        // The rounds before leave the string pool full of free buffers of
        // every size; each measurement starts from a trimmed pool.
        TrimStringPool();
        ListaContCampo lines;
        const double parsed = Best([&] { lines.ParseLines(whole, u'\t', true); });
        // UTF-16 units, two bytes each as the reader holds them.
        const double quotedMb = double(quoted.size()) * 2.0 / 1e6;
        // Every line opens a quote it never closes: each is read again with
        // that quote as a character, and reported.
        std::u16string stray;
        for (int i = 0; i < rows; ++i)
            stray += u"\"open\tvalue\t12.50\tmore text here\r\n";
        whole.SetText(stray.data(), unsigned(stray.size()));
        TrimStringPool();
        std::vector<ListaContCampo::QuoteAsCharacter> reported;
        const double strayParsed = Best([&] {
            lines.ParseLines(whole, u'\t', true, ContCampo::kQuoteAtFieldStart, nullptr, &reported);
        });
        if (int(reported.size()) != rows) std::printf("  %zu lines reported\n", reported.size());
        const double strayMb = double(stray.size()) * 2.0 / 1e6;
        const double figures[4] = {exported, imported, parsed, strayParsed};
        std::printf("%d rows (%.1f MB text, %.1f MB quoted):\n", rows, megabytes, quotedMb);
        const char* names[4] = {"export", "import", "ParseLines quoted", "ParseLines stray"};
        const double sizes[4] = {megabytes, megabytes, quotedMb, strayMb};
        for (int k = 0; k < 4; ++k) {
            std::printf("  %-18s %.3f s  %.1f MB/s", names[k], figures[k], sizes[k] / figures[k]);
            if (rows == base)
                first[k] = figures[k];
            else
                std::printf("  %.2fx the time of %d rows", figures[k] / first[k], base);
            std::printf("\n");
        }
        std::remove(TextToUtf8(path).c_str());
    }
    return 0;
}
