#pragma once
// What the rows-text export (4037) and import (4038) dialogs share, without
// their windows: a working copy of the caller's record, the file name edit,
// the format list (entry i is format i + 1) and the encoding and header
// boxes. The forms show this state and hand the user's changes to it;
// SaveToOptions puts the controls into the record, which the caller reads
// back after OK.

#include "core/CStringW.h"
#include "document/DefStrutDatiExport.h"

class OrvCartella;

class DlgDatiTabModel {
public:
    // "Text (*.txt)|*.txt|All files (*.*)|*.*|": the choosers' filter.
    static constexpr int kFilterText = 3429;
    static constexpr int kFormatEntries = 3;

    DlgDatiTabModel(OrvCartella* document, const DefStrutDatiExport& options);
    virtual ~DlgDatiTabModel();

    // Names of formats 1, 2 and 3 in this order.
    int GetFormatEntryCount() const { return kFormatEntries; }
    CStringW GetFormatEntryText(int entry) const;
    // -1: nothing selected, which stores format 0.
    int GetFormatEntry() const { return formatEntry_; }
    void SetFormatEntry(int entry);

    const CStringW& GetFileName() const { return fileName_; }
    void SetFileName(const CStringW& name) { fileName_ = name; }
    bool GetUtf8() const { return utf8_; }
    void SetUtf8(bool on) { utf8_ = on; }
    bool GetColumnHeader() const { return columnHeader_; }
    void SetColumnHeader(bool on) { columnHeader_ = on; }

    // The file chooser; on a choice the edit shows the file. False on Cancel.
    virtual bool Browse() = 0;
    // The controls into the record; the dialog then ends with OK.
    virtual void SaveToOptions();
    const DefStrutDatiExport& GetOptions() const { return options_; }

protected:
    OrvCartella* document_;
    DefStrutDatiExport options_;

private:
    CStringW fileName_;
    int formatEntry_ = 0;
    bool utf8_ = true;
    bool columnHeader_ = true;
};
