#include "platform/Printer.h"

#include "platform/Canvas.h"
#include "platform/PrintProgress.h"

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
    hasNextJob_ = false;
    return true;
}

std::unique_ptr<Canvas> Printer::MakeInfoCanvas() {
    return nullptr;
}
