/*
 * Reads and writes a document kind as dotted decimal text and looks up the kind's display name.
 * Parse splits the text at dots and reads each field with ReadField; ToText writes the three
 * numbers back. GetFileKindName scans the name table comparing only group and kind, so the variant
 * never changes the name.
 */
#include "document/FileTypeTriple.h"

#include "core/LangString.h"

namespace {

// One named kind: the group and kind of a triple and the string id of its name.
struct KindName {
    int group;
    int kind;
    int textId;
};

// Kinds with a name; 100.140 and 100.150 are made by the factory but have none.
constexpr KindName kKindNames[] = {
    {100, 100, 4030}, {100, 110, 4031}, {100, 120, 4032}, {100, 130, 4033}, {100, 200, 4037},
    {100, 500, 4036}, {110, 100, 4038}, {110, 110, 4039}, {110, 140, 4040}, {110, 150, 4041},
    {130, 100, 4047}, {130, 110, 4048}, {130, 140, 4049}, {130, 150, 4050}, {135, 100, 4063},
    {400, 100, 4060}, {400, 110, 4062}, {400, 120, 4061}, {410, 100, 4070}, {410, 110, 4072},
    {410, 120, 4073},
};

// A decimal field as the other readers of the program read it: an optional
// sign and the digits that follow; anything else ends the number.
int ReadField(std::u16string_view field) {
    // Parsing stops at the first character that is not a digit, so "12ab" gives 12, and "", "-" or
    // "x" give 0.
    size_t i = 0;
    bool negative = false;
    if (i < field.size() && (field[i] == u'-' || field[i] == u'+')) negative = field[i++] == u'-';
    long long value = 0;
    for (; i < field.size() && field[i] >= u'0' && field[i] <= u'9'; ++i) {
        // The value is built in 64 bits, so passing the int range is caught before it overflows.
        value = value * 10 + (field[i] - u'0');
        // A field past the int range clamps to it; "-2147483648" reaches 2147483648 here and
        // returns exactly the int minimum.
        if (value > 2147483647LL) return negative ? -2147483647 - 1 : 2147483647;
    }
    return int(negative ? -value : value);
}

} // namespace

FileTypeTriple& FileTypeTriple::Set(int group, int kind, int variant) {
    group_ = group;
    kind_ = kind;
    variant_ = variant;
    return *this;
}

void FileTypeTriple::Parse(const CStringW& text) {
    int values[3] = {0, 0, 0};
    std::u16string_view rest = text.Characters();
    for (int i = 0; i < 3; ++i) {
        const size_t dot = rest.find(u'.');
        values[i] = ReadField(rest.substr(0, dot));
        if (dot == std::u16string_view::npos) break;
        rest.remove_prefix(dot + 1);
    }
    Set(values[0], values[1], values[2]);
}

CStringW FileTypeTriple::ToText() const {
    CStringW out;
    CStringW part;
    const int values[3] = {group_, kind_, variant_};
    for (int i = 0; i < 3; ++i) {
        if (i > 0) out += u'.';
        part.SetInt(values[i], true);
        out += part;
    }
    return out;
}

CStringW GetFileKindName(const FileTypeTriple& type, int language) {
    for (const KindName& entry : kKindNames)
        if (type.SameKind(FileTypeTriple(entry.group, entry.kind, 0)))
            return language == 0 ? LoadLangString(entry.textId) : LoadLangStringIn(entry.textId, language);
    return CStringW();
}
