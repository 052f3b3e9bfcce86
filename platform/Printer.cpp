/*
 * Holds a process-wide cancel flag, hands out the stored options of the next job once, and finds
 * how many pages a printout has by asking HasPage, which must hold for a run of pages without
 * gaps.
 */
#include "platform/Printer.h"

#include "platform/Canvas.h"
#include "platform/PrintProgress.h"
#include "platform/Printout.h"

#include <climits>

namespace {

bool g_printCancelled = false;

} // namespace

bool Printer::IsPrintCancelled() {
    return g_printCancelled;
}

void Printer::SetPrintCancelled(bool cancelled) {
    g_printCancelled = cancelled;
}

std::unique_ptr<PrintProgress> Printer::MakeProgress(const std::u16string& title) const {
    if (!progressMaker_) return nullptr;
    return progressMaker_(title, GetDeviceName(), GetOutputName());
}

bool Printer::TakeNextJob(JobOptions& options) {
    if (!hasNextJob_) return false;
    options = nextJob_;
    // Cleared so the same options are taken only once.
    hasNextJob_ = false;
    return true;
}

std::unique_ptr<Canvas> Printer::MakeInfoCanvas() {
    return nullptr;
}

int Printer::FindLastPage(Printout& printout, int from, int to) {
    if (to < from || !printout.HasPage(from)) return from - 1;
    // Pages are numbered without gaps: halve the range still unknown.
    int low = from, high = to;
    while (low < high) {
        // Rounding up makes low = middle always move low forward: with low 1 and high 2 the middle
        // is 2, so the loop cannot stick.
        const int middle = low + (high - low + 1) / 2;
        if (printout.HasPage(middle))
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

int Printer::CountPagesAfter(Printout& printout, int to) {
    // No page can follow INT_MAX, and to + 1 would overflow there.
    if (to >= INT_MAX) return 0;
    return FindLastPage(printout, to + 1, INT_MAX) - to;
}
