#pragma once
// A printer for tests: runs a job's slots on a recording canvas at 254 dpi
// (A4) and keeps what it saw: the job's options, the title, the pages and
// every text drawn.

#include "platform/Printer.h"

#include <map>
#include <string>
#include <vector>

class RecordingPrinter : public Printer {
public:
    std::u16string GetDeviceName() const override { return u"Recorder"; }
    std::u16string GetDriverName() const override { return std::u16string(); }
    std::u16string GetOutputName() const override { return std::u16string(); }
    std::u16string GetLastError() const override { return error; }
    bool Print(Printout& printout) override;
    bool Printed(const std::u16string& text) const;
    // The job options waiting for the next job, as a preview's device sees them.
    bool Pending(JobOptions& options) const { return PeekNextJob(options); }

    // What Print answers, and the error it leaves (a failure's cause) with
    // the output it names.
    bool answer = true;
    std::u16string error;
    std::u16string output = u"recorded.pdf";
    int jobs = 0;
    bool hadJob = false;
    JobOptions job;
    std::u16string title;
    int pages = 0;
    std::vector<std::u16string> texts;
    // The top of each text drawn (the last drawing of a text wins).
    std::map<std::u16string, int> textTops;
};
