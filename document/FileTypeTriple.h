#pragma once
// The kind of a document: group, kind and variant. Two triples name the same
// kind when group and kind agree; the variant only tells file variants apart
// (every triple the program builds has variant 100, files of the oldest
// format carry 0).

#include "core/CStringW.h"

class FileTypeTriple {
public:
    static constexpr int kDefaultVariant = 100;

    FileTypeTriple() = default;
    FileTypeTriple(int group, int kind, int variant) : group_(group), kind_(kind), variant_(variant) {}

    void Clear() { group_ = kind_ = variant_ = 0; }
    FileTypeTriple& Set(int group, int kind, int variant);
    // The text's fields split at '.' read as decimal integers; a missing or
    // non-numeric field gives 0.
    void Parse(const CStringW& text);
    // "group.kind.variant" in decimal.
    CStringW ToText() const;
    bool SameKind(const FileTypeTriple& other) const {
        return group_ == other.group_ && kind_ == other.kind_;
    }
    bool NotSameKind(const FileTypeTriple& other) const { return !SameKind(other); }

    int GetGroup() const { return group_; }
    int GetKind() const { return kind_; }
    int GetVariant() const { return variant_; }
    bool operator==(const FileTypeTriple& other) const = default;

private:
    int group_ = 0;
    int kind_ = 0;
    int variant_ = 0;
};

// The kind's name in a language (0: the program's current language); the
// empty text for a triple without a name (100.140, 100.150 and kinds the
// program does not know).
CStringW GetFileKindName(const FileTypeTriple& type, int language);
