/*
 * Answers file and replace questions from queues in the order they were scripted, and records
 * every question before answering, so questions are kept even once the script has run out.
 */
#include "platform/test/ScriptedSaveFileAsker.h"

bool ScriptedSaveFileAsker::AskFile(const Request& request, std::u16string& path) {
    fileRequests.push_back(request);
    if (files_.empty()) return false;
    const std::optional<std::u16string> answer = files_.front();
    files_.pop_front();
    // A scripted cancel is a null entry; it is consumed like a path but leaves path untouched.
    if (!answer) return false;
    path = *answer;
    return true;
}

bool ScriptedSaveFileAsker::AskReplace(const std::u16string& question, const std::u16string&) {
    replaceQuestions.push_back(question);
    if (replaces_.empty()) return false;
    const bool yes = replaces_.front();
    replaces_.pop_front();
    return yes;
}
