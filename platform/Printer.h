#pragma once
// The program's printer: a system printer or a PDF file. A job runs the
// program's own page loop with a progress window that can cancel it; a
// cancelled or failed job leaves nothing half-written.

#include <functional>
#include <memory>
#include <string>

class Canvas;
class PrintProgress;
class Printout;

class Printer {
public:
    // Makes the progress window of a job: (title, device name, output name).
    using ProgressMaker = std::function<std::unique_ptr<PrintProgress>(
        const std::u16string&, const std::u16string&, const std::u16string&)>;

    virtual ~Printer() = default;

    virtual std::u16string GetDeviceName() const = 0;
    // Empty here: drivers are the system's business.
    virtual std::u16string GetDriverName() const = 0;
    // The PDF file or the queue's location.
    virtual std::u16string GetOutputName() const = 0;

    // Prints the printout's pages; false when cancelled or failed (with
    // GetLastError), or when no PDF file was chosen.
    virtual bool Print(Printout& printout) = 0;
    virtual std::u16string GetLastError() const = 0;

    // What the last job did: the pages it printed (one copy), the last of
    // them, the pages the printout still had after the last page of the
    // job's range (left out), and where it went (the PDF file or the
    // printer's name).
    struct JobResult {
        int pagesPrinted = 0;
        int lastPage = 0;
        int pagesLeftOut = 0;
        std::u16string target;
    };
    const JobResult& GetLastJob() const { return lastJob_; }
    // The device of the next job to measure on, without starting a job; null
    // when there is none.
    virtual std::unique_ptr<Canvas> MakeInfoCanvas();

    void SetProgressMaker(ProgressMaker maker) { progressMaker_ = std::move(maker); }

    // Orientation and copies of the next job alone: Print applies them and
    // gives the printer its own settings back when the job ends.
    struct JobOptions {
        bool landscape = false;
        int copies = 1;
        // Whole copies one after the other, rather than each page repeated.
        bool collate = true;
    };
    void SetNextJob(const JobOptions& options) {
        nextJob_ = options;
        hasNextJob_ = true;
    }
    // Forgets options set for a job that did not come (a preview closed
    // without printing).
    void ClearNextJob() { hasNextJob_ = false; }

    // A print flow that keeps this printer across dialogs, a preview or its
    // job holds it for that time: a held printer is never made anew under
    // the flow (a change of the system's default waits until it lets go).
    class Hold {
    public:
        explicit Hold(Printer& printer) : printer_(printer) { ++printer_.holders_; }
        ~Hold() { --printer_.holders_; }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        Printer& printer_;
    };
    bool IsHeld() const { return holders_ > 0; }

    // Set when the user cancelled the last job; cleared when a job starts.
    static bool IsPrintCancelled();
    static void SetPrintCancelled(bool cancelled);

protected:
    std::unique_ptr<PrintProgress> MakeProgress(const std::u16string& title) const;
    // The options set for the job that starts now, forgotten here; false
    // when none were set.
    bool TakeNextJob(JobOptions& options);
    // The options set for the next job, kept for it; false when none were set.
    bool PeekNextJob(JobOptions& options) const {
        if (hasNextJob_) options = nextJob_;
        return hasNextJob_;
    }
    // The last page of from..to the printout has (HasPage answers true up
    // to its last page); from - 1 when it has none.
    static int FindLastPage(Printout& printout, int from, int to);
    // The pages the printout has after page `to`, the last page of a range
    // that was printed whole; asked before EndDocument.
    static int CountPagesAfter(Printout& printout, int to);

    JobResult lastJob_;

private:
    ProgressMaker progressMaker_;
    JobOptions nextJob_;
    bool hasNextJob_ = false;
    int holders_ = 0;
};
