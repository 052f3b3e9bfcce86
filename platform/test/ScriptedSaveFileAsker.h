#pragma once
// A save-file asker for tests: answers from scripts given beforehand and
// keeps every question. An unscripted file question is cancelled, an
// unscripted replace question answered No.

#include "platform/SaveFileAsker.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

class ScriptedSaveFileAsker : public SaveFileAsker {
public:
    bool AskFile(const Request& request, std::u16string& path) override;
    bool AskReplace(const std::u16string& question, const std::u16string& caption) override;

    void ScriptFile(const std::u16string& path) { files_.push_back(path); }
    void ScriptCancel() { files_.push_back(std::nullopt); }
    void ScriptReplace(bool yes) { replaces_.push_back(yes); }

    std::vector<Request> fileRequests;
    std::vector<std::u16string> replaceQuestions;

private:
    std::deque<std::optional<std::u16string>> files_;
    std::deque<bool> replaces_;
};
