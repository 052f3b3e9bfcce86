#include "services/ProgressScope.h"

#include "services/ProgressIndicator.h"
#include "core/LangString.h"

ProgressScope::ProgressScope(int total, int messageId)
    : ProgressScope(total, messageId != 0 ? LoadLangString(messageId) : CStringW()) {}

ProgressScope::ProgressScope(int total, const CStringW& message) : indicator_(GetProgressIndicator()) {
    if (indicator_) indicator_->Begin(message, total);
}

ProgressScope::~ProgressScope() {
    if (indicator_) indicator_->End();
}
