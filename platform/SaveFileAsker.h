#pragma once
// The two questions of writing a file the user names: which file, and
// whether an existing one may be replaced. The window layer answers them with
// dialogs, tests with a script; a run without a user has no asker, so
// nothing is asked there.

#include <string>

class SaveFileAsker {
public:
    struct Request {
        std::u16string title;
        // The file the dialog starts on, with its folder.
        std::u16string proposedFile;
        // "description|pattern|" pairs.
        std::u16string filter;
        // Without dot; added to a name typed without one.
        std::u16string defaultExtension;
    };

    virtual ~SaveFileAsker() = default;
    // False on Cancel; path is the file chosen. The dialog itself never asks
    // about replacing: the caller does, with AskReplace.
    virtual bool AskFile(const Request& request, std::u16string& path) = 0;
    // A Yes/No question; true for Yes.
    virtual bool AskReplace(const std::u16string& question, const std::u16string& caption) = 0;
};
