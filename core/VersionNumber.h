#pragma once
// A program or module version: major.minor.release[.extra]. All parts 0 means
// "no version", which is what any text that does not parse gives.

#include "core/CStringW.h"

class VersionNumber {
public:
    VersionNumber() = default;
    // Braces, not parentheses: some C libraries define major() and minor() as macros.
    VersionNumber(int majorPart, int minorPart, int releasePart, int extraPart)
        : major{majorPart}, minor{minorPart}, release{releasePart}, extra{extraPart} {}
    // Digits and 2 or 3 dots, blanks around allowed; anything else gives 0.0.0.
    explicit VersionNumber(const CStringW& text);

    // Three parts always, the fourth only when it is not 0.
    CStringW ToText() const;
    int Compare(const VersionNumber& other) const;
    bool operator>(const VersionNumber& other) const { return Compare(other) > 0; }
    bool operator<(const VersionNumber& other) const { return Compare(other) < 0; }
    bool operator==(const VersionNumber& other) const { return Compare(other) == 0; }
    bool IsSet() const { return major != 0; }

    int major = 0;
    int minor = 0;
    int release = 0;
    int extra = 0;
};
