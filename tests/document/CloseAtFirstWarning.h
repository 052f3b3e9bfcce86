#pragma once
// Scripted answers for a document closed under a warning box: the first
// warning runs `close` (what the user does while the box is up: File > Close)
// and every warning is answered OK.

#include "document/PromptService.h"

#include <functional>
#include <utility>

class CloseAtFirstWarning : public PromptService {
public:
    std::function<void()> close;

protected:
    int DoShowMessageWarning(const CStringW&, int, bool&) override {
        if (close) std::exchange(close, nullptr)();
        return kOk;
    }
};
