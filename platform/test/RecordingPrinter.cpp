/*
 * Runs one print job on a recording canvas set up as a 254-dpi printer page. It prints from the
 * start of the printout's range until the range ends or the printout has no such page, then reads
 * the recorded text operations into texts and textTops before ending the document. Print returns
 * the scripted answer whatever happened during the job.
 */
#include "platform/test/RecordingPrinter.h"

#include "platform/Printout.h"
#include "platform/test/RecordingCanvas.h"

#include <algorithm>

bool RecordingPrinter::Print(Printout& printout) {
    ++jobs;
    // The waiting job options are taken here, so a later job sees the next ones; hadJob says
    // whether any were waiting.
    hadJob = TakeNextJob(job);
    title = printout.GetTitle();
    RecordingCanvas canvas(254, true);
    canvas.SetPageGeometry(PageGeometry{2100, 2970, 2100, 2970, 0, 0, 254, 254, 1 << 24});
    printout.SetPrintParams(&canvas);
    const Printout::PageRange range = printout.GetPageRange();
    printout.BeginPrinting();
    printout.BeginDocument(range.fromPage, range.toPage);
    pages = 0;
    texts.clear();
    int page = range.fromPage;
    for (; page <= range.toPage && printout.HasPage(page); ++page) {
        printout.PrintPage(page, canvas);
        ++pages;
    }
    lastJob_ = JobResult();
    lastJob_.target = output;
    lastJob_.pagesPrinted = pages;
    // The loop leaves page one past the last page printed, so a range of 1 to 3 printed in full
    // leaves page 4 and lastPage 3. Pages after the range are counted only when the loop stopped
    // at the range end rather than at a missing page.
    lastJob_.lastPage = page - 1;
    if (page > range.toPage) lastJob_.pagesLeftOut = CountPagesAfter(printout, range.toPage);
    textTops.clear();
    for (const CanvasOp& op : canvas.Ops()) {
        if (op.kind != CanvasOp::kText && op.kind != CanvasOp::kTextInRect) continue;
        if (op.kind == CanvasOp::kText) texts.push_back(op.text);
        // Only plain text goes into texts, but both kinds record a top: the y for DrawText and the
        // rectangle's top for DrawTextInRect.
        textTops[op.text] = op.kind == CanvasOp::kText ? op.y1 : op.rect.top;
    }
    printout.EndDocument();
    printout.EndPrinting();
    printout.SetPrintParams(nullptr);
    return answer;
}

bool RecordingPrinter::Printed(const std::u16string& text) const {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}
