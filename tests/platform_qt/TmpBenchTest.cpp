/*
 * Times a full-window repaint of grid cells and prints the result without checking it. Each of 15
 * runs paints 55 rows on a new 1920x1080 image canvas at 96 dpi. Each row has a title cell
 * followed by 16 cells that cycle through text, a right-aligned amount and a date. V is the
 * painter view the cells draw through: it owns a drawing set built on a 1x1 screen canvas and
 * caches one DejaVu Sans font per style. The sorted timings give the median and the minimum.
 */
#include "app/services/ProgramSettings.h"
#include "core/Utf8.h"
#include "grid/CellPainterView.h"
#include "grid/CellaNormale.h"
#include "grid/CellaTitolo.h"
#include "grid/DrawingSet.h"
#include "grid/FontCache.h"
#include "platform/qt/QtImageCanvas.h"
#include <chrono>
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>
namespace {
struct V : CellPainterView {
    QtImageCanvas screen{1, 1, 96};
    std::unique_ptr<DrawingSet> set;
    FontCache cache;
    // The drawing set is built on the 1x1 screen canvas, the same device the fonts are made on.
    V() { ProgramSettings s; s.guiFontName = Utf8ToText("DejaVu Sans"); set = std::make_unique<DrawingSet>(screen.GetCanvas(), false, 100, s); }
    ~V() override { cache.Clear(); set.reset(); }
    // Each style's font is made once on the screen canvas and then found in the cache, so font
    // creation falls outside every run after the first.
    const FontCacheEntry* FontForStyle(int style) override { if (auto* e = cache.Find(style)) return e; return cache.Add(screen.GetCanvas(), style, Utf8ToText("DejaVu Sans"), 100); }
    const DrawingSet& GetDrawingSet() const override { return *set; }
    int FormattingLanguage() const override { return 0; }
};
}
TEST(TmpBench, FullWindow) {
    V v;
    std::vector<double> ms;
    for (int rep = 0; rep < 15; ++rep) {
        QtImageCanvas target(1920, 1080, 96);
        Canvas& c = target.GetCanvas();
        // Only the painting is timed; creating the 1920x1080 target falls before t0.
        auto t0 = std::chrono::steady_clock::now();
        for (int row = 0; row < 55; ++row) {
            // Rows are 19 pixels high and start at y=20. The header cell is 50 wide and shows the
            // row number plus 50000.
            CellaTitolo h(v); h.SetRect(0, 20 + row * 19, 50, 19); h.titlePlacement = 0; h.bottomLine = true; h.highlightSide = 1; h.SetText(Utf8ToText(std::to_string(row + 50000).c_str())); h.Paint(c);
            for (int col = 0; col < 16; ++col) {
                CellaNormale cell(v); cell.SetRect(50 + col * 115, 20 + row * 19, 115, 19);
                // Columns with col % 3 == 1 (1, 4, 7, 10, 13) are amounts, those with col % 3 == 2
                // are dates, and the remaining six are long texts.
                if (col % 3 == 1) { cell.dataType = FieldTypeInfo(FieldTypeInfo::kAmount); cell.SetFormat(Utf8ToText("#.00")); cell.alignment = 1; cell.SetText(Utf8ToText("-12345.5")); }
                else if (col % 3 == 2) { cell.dataType = FieldTypeInfo(FieldTypeInfo::kDate); cell.SetText(Utf8ToText("20240315")); }
                else cell.SetText(Utf8ToText("Office rent and other costs"));
                cell.Paint(c);
            }
        }
        auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    // With 15 runs, the sorted ms[7] is the median and ms[0] the fastest.
    std::sort(ms.begin(), ms.end());
    printf("median full repaint %.2f ms (min %.2f)\n", ms[ms.size()/2], ms[0]);
}
