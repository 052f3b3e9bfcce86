/*
 * Holds the settings of a file open or save dialog and turns them into one prompt-service file
 * choice; Execute asks it and, when the user picks a file, the stored file name becomes the file
 * chosen.
 */
#include "document/FileDialogData.h"

// Any mode other than 1 or 2 becomes 0, so an unknown mode opens an existing file and never asks
// about overwriting.
FileDialogData::FileDialogData(int mode) : mode_(mode == kOpenExplorer || mode == kSave ? mode : kOpen) {}

void FileDialogData::SetFileName(const CStringW& name) {
    fileName_ = name;
    fileName_.TrimCharAtSide(true, u' ');
}

void FileDialogData::SetFileOrDirectory(const CStringW& name, const CStringW& folder) {
    if (name.HasText())
        SetFileName(name);
    else
        SetInitialDirectory(folder);
}

PromptService::FileChoice FileDialogData::MakeChoice(const CStringW& title) const {
    PromptService::FileChoice choice;
    choice.save = mode_ == kSave;
    choice.askBeforeOverwrite = AskBeforeOverwrite();
    choice.title = title;
    choice.filter = filter_;
    choice.defaultExtension = defaultExtension_;
    choice.initialFile = fileName_;
    choice.initialFolder = initialFolder_;
    return choice;
}

bool FileDialogData::Execute(const CStringW& title) {
    CStringW chosen;
    if (!GetPromptService().ChooseFile(MakeChoice(title), chosen)) return false;
    fileName_ = chosen;
    return true;
}
