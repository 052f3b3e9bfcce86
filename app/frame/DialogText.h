#pragma once
// The texts of a dialog's controls from the language module: the current
// language's module, else the program's own (English) one.

#include <QString>

class DialogText {
public:
    // Control 0 is the dialog's title; empty when neither module has the text.
    static QString Get(int dialogId, int controlId);
};
