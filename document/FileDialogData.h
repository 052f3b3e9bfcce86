#pragma once
// The data of a file open or save dialog: filter, start folder, default
// extension and file name, owned here, asked through the prompt service's
// file choice. Mode 0 and 1 open an existing file; mode 2 saves, needs no
// existing file and asks before overwriting one.

#include "core/CStringW.h"
#include "document/PromptService.h"

class FileDialogData {
public:
    static constexpr int kOpen = 0;
    static constexpr int kOpenExplorer = 1;
    static constexpr int kSave = 2;

    explicit FileDialogData(int mode);

    int GetMode() const { return mode_; }
    bool FileMustExist() const { return mode_ != kSave; }
    bool AskBeforeOverwrite() const { return mode_ == kSave && overwriteQuestion_; }
    // A save whose caller asks about an existing file itself, later.
    void SetOverwriteQuestion(bool on) { overwriteQuestion_ = on; }

    // "name|pattern|name|pattern|", as text 3421.
    void SetFilter(const CStringW& filter) { filter_ = filter; }
    // Empty: none.
    void SetInitialDirectory(const CStringW& folder) { initialFolder_ = folder; }
    // Without dot; empty: none.
    void SetDefaultExtension(const CStringW& extension) { defaultExtension_ = extension; }
    // Blanks at the end are dropped.
    void SetFileName(const CStringW& name);
    // The name when there is one, else the folder to start in.
    void SetFileOrDirectory(const CStringW& name, const CStringW& folder);
    const CStringW& GetFileName() const { return fileName_; }

    // The choice as the prompt service asks it.
    PromptService::FileChoice MakeChoice(const CStringW& title) const;
    // Asks; on a choice the file name is the file chosen. False on Cancel.
    bool Execute(const CStringW& title);

private:
    int mode_;
    CStringW filter_;
    CStringW initialFolder_;
    CStringW defaultExtension_;
    CStringW fileName_;
    bool overwriteQuestion_ = true;
};
