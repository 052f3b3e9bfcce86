#pragma once
// The font families the screen offers, behind one interface so that tests can
// fix the list. Entries carry the family's face name and the two bytes the
// program keeps with it: pitch and family (low two bits the pitch: 1 fixed,
// 2 variable; high four bits the family: 0x10 roman, 0x20 swiss, 0x30 modern,
// 0x40 script, 0x50 decorative, 0 unknown) and the character set (0, the
// Western set, for every family listed).

#include <string>
#include <vector>

struct FontFamilyInfo {
    std::u16string name;
    int pitchAndFamily = 0;
    int charSet = 0;
};

class FontSource {
public:
    virtual ~FontSource() = default;
    // The families that cover the Western character set, one entry each,
    // sorted by name; with a face name only the family of that name (compared
    // ignoring ASCII case), or none when it is not installed.
    virtual std::vector<FontFamilyInfo> ListFamilies(const std::u16string& faceName) const = 0;
};

// The source in use: the system's fonts unless a test installed another.
const FontSource& CurrentFontSource();
// Installs a source (not owned); returns the one it replaces (null when none
// was installed); null restores the system's.
const FontSource* InstallFontSource(const FontSource* source);

// The family fontconfig answers for "sans-serif", the face the program uses
// where the system's GUI font is meant and no window is there to ask; "DejaVu
// Sans" when fontconfig answers nothing. At most 31 units, as face names are.
std::u16string DefaultSansSerifFamily();

// Equal when the two names differ at most in the case of ASCII letters.
bool FontNamesEqual(const std::u16string& a, const std::u16string& b);

// A fixed list of families, answered in the order given; for tests.
class FixedFontSource : public FontSource {
public:
    FixedFontSource() = default;
    explicit FixedFontSource(std::vector<FontFamilyInfo> families) : families_(std::move(families)) {}
    std::vector<FontFamilyInfo> ListFamilies(const std::u16string& faceName) const override;

private:
    std::vector<FontFamilyInfo> families_;
};
