/*
 * Runs one print job and turns the printer's record of it into at most one message. A failure that
 * carries an error text becomes a report that may open the warning box, and a finished job that
 * left pages out becomes a notice held back from the box. Without a program-wide message manager,
 * only the printer's answer comes back.
 */
#include "services/PrintAndReport.h"

#include "core/LangString.h"
#include "platform/Printer.h"
#include "platform/Printout.h"
#include "services/MessageRecord.h"
#include "services/MsgMgr.h"

namespace {

CStringW Text(const std::u16string& text) {
    CStringW result;
    result.SetText(text.data(), unsigned(text.size()));
    return result;
}

CStringW Number(int value) {
    CStringW text;
    text.SetInt(value, true);
    return text;
}

void Report(MsgMgr& messages, const CStringW& subject, const CStringW& text, int textId) {
    messages.AddMessage(
        MessageRecord(nullptr, MessageRecord::kRowNone, MessageRecord::kColumnNone, subject, text, textId));
}

} // namespace

bool PrintAndReport(Printer& printer, Printout& printout) {
    const bool printed = printer.Print(printout);
    MsgMgr* messages = GetMsgMgr();
    if (!messages) return printed;
    const Printer::JobResult& job = printer.GetLastJob();
    const std::u16string error = printer.GetLastError();
    // A failed job with an empty error text leaves no message.
    if (!printed && !error.empty()) {
        CStringW text = LoadLangString(kTextPrintFailed);
        text.ReplaceFirst(CStringW(u"@1"), Text(error));
        // The failure opens its box even after "Don't warn"; the user's
        // choice holds for the messages after it.
        const bool warningsOn = messages->IsWarningDialogOn();
        // The dialog is forced on for this one report; the following line switches it back off
        // only when it was off before.
        messages->SetWarningDialogOn(true);
        Report(*messages, Text(job.target), text, kTextPrintFailed);
        if (!warningsOn) messages->SetWarningDialogOn(false);
        return printed;
    }
    if (printed && job.pagesLeftOut > 0) {
        CStringW text = LoadLangString(kTextPrintRangeEnded);
        text.ReplaceFirst(CStringW(u"@1"), Number(job.pagesPrinted));
        text.ReplaceFirst(CStringW(u"@2"), Number(job.lastPage));
        text.ReplaceFirst(CStringW(u"@3"), Number(job.pagesLeftOut));
        // A notice for the message window, not a box: the pages printed are right.
        const MsgMgr::WarningsHeldScope held(messages);
        Report(*messages, Text(printout.GetTitle()), text, kTextPrintRangeEnded);
    }
    return printed;
}
