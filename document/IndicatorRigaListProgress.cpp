#include "document/IndicatorRigaListProgress.h"

#include "services/ProgressIndicator.h"

// The indicator is looked up at each call: it may come and go while the
// hook stays installed. A phase begun without one is not ended on one.

void IndicatorRigaListProgress::Begin(int total) {
    ProgressIndicator* indicator = GetProgressIndicator();
    began_.push_back(indicator);
    if (indicator) indicator->Begin(CStringW(), total);
}

void IndicatorRigaListProgress::Step(int n) {
    if (ProgressIndicator* indicator = GetProgressIndicator();
        indicator && !began_.empty() && began_.back() == indicator)
        indicator->Step(n);
}

void IndicatorRigaListProgress::End() {
    if (began_.empty()) return;
    ProgressIndicator* indicator = began_.back();
    began_.pop_back();
    if (indicator && indicator == GetProgressIndicator()) indicator->End();
}
