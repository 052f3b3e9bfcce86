/*
 * Begins a phase on the program-wide indicator when the scope is built and ends it on the same
 * indicator when it is destroyed. A cancellable scope is also wrapped in BeginCancellable and
 * EndCancellable.
 */
#include "services/ProgressScope.h"

#include "services/ProgressIndicator.h"
#include "core/LangString.h"

ProgressScope::ProgressScope(int total, int messageId)
    : ProgressScope(total, messageId != 0 ? LoadLangString(messageId) : CStringW()) {}

// The indicator is read once, so a later SetProgressIndicator does not change where this scope
// ends.
ProgressScope::ProgressScope(int total, const CStringW& message) : indicator_(GetProgressIndicator()) {
    if (indicator_) indicator_->Begin(message, total);
}

ProgressScope::ProgressScope(const CStringW& message, Cancellable) : ProgressScope(0, message) {
    cancellable_ = true;
    if (indicator_) indicator_->BeginCancellable();
}

ProgressScope::~ProgressScope() {
    if (!indicator_) return;
    // The cancellable wait ends before the phase, the reverse of the order in construction.
    if (cancellable_) indicator_->EndCancellable();
    indicator_->End();
}

bool ProgressScope::KeepWaiting() {
    return !cancellable_ || !indicator_ || indicator_->KeepWaiting();
}
