#pragma once
// The save-file questions as Qt dialogs owned as DialogOwner says: a file dialog
// that does not ask about replacing itself, and a Yes/No message box.

#include "platform/SaveFileAsker.h"

class QtSaveFileAsker : public SaveFileAsker {
public:
    bool AskFile(const Request& request, std::u16string& path) override;
    bool AskReplace(const std::u16string& question, const std::u16string& caption) override;
};
