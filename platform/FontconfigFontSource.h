#pragma once
// The system's font families as fontconfig lists them. Fontconfig does not
// classify families the way the program's font entries do, so the family
// nibble is taken from the spacing (monospaced: modern) and the name ("Serif":
// roman, "Sans": swiss, "Script": script), else left unknown.

#include "platform/FontSource.h"

class FontconfigFontSource : public FontSource {
public:
    std::vector<FontFamilyInfo> ListFamilies(const std::u16string& faceName) const override;
};
