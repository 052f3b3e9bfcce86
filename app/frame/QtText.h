#pragma once
// Texts between the program (UTF-16 units in CStringW) and Qt (QString, also
// UTF-16): a plain copy of the units, no conversion.

#include "core/CStringW.h"

#include <QString>

class QtText {
public:
    // The characters before the first zero unit.
    static QString ToQString(const CStringW& text);
    static CStringW FromQString(const QString& text);
    // A menu text of the language module for Qt: the accelerator part after
    // unit 8 goes after a TAB, where Qt shows it right-aligned.
    static QString MenuText(std::u16string_view text);
    // A caption as it is read out: the mnemonic marks taken away ("&&" is a
    // literal '&').
    static QString WithoutMnemonics(const QString& text);
};
