#pragma once
// The dialog use of an option record: the sheet edits a working copy (it
// opens at the copy's start page and, on OK, makes the page left current the
// start page); only an accepted sheet assigns the copy back, so Cancel
// changes nothing. Shared by the report and export sheets.

class OptionRecordEditor {
public:
    // sheet(working) answers whether the user confirmed. True when stored changed.
    template <class Record, class Sheet> static bool Edit(Record& stored, Sheet&& sheet) {
        Record working(stored);
        if (!sheet(working)) return false;
        stored = working;
        return true;
    }
};
