/*
 * Builds column records, either from a string-table entry or from a single text, and sets or
 * copies their fields. Texts set through SetName and SetId are stored in identifier form, while
 * headers and description keep the text as given. SetAttribute maps numbered codes onto fields,
 * and CopyLayoutFrom copies the layout part of another record.
 */
#include "document/ColumnRecord.h"

#include "document/NameParts.h"

#include <climits>
#include <cmath>

namespace {

int DefaultAlignment(const FieldTypeInfo& type) {
    // String columns align left, and every other type aligns right.
    return type.Type == FieldTypeInfo::kString ? ColumnRecord::kAlignLeft : ColumnRecord::kAlignRight;
}

} // namespace

int TruncateToInt(double value) {
    // Tested first because any comparison with not-a-number is false, so it would otherwise reach
    // the cast.
    if (std::isnan(value)) return 0;
    // A value of 3e9 gives INT_MAX.
    if (value >= double(INT_MAX)) return INT_MAX;
    if (value <= double(INT_MIN)) return INT_MIN;
    return int(value);
}

ColumnRecord::ColumnRecord() = default;

ColumnRecord::ColumnRecord(int language, int stringId, int column, const FieldTypeInfo& type, double width)
    : Alignment(DefaultAlignment(type)), Type(type), Width(TruncateToInt(width)), Number(column) {
    const NameParts parts(stringId, language);
    Name = parts.Name;
    ID = parts.XmlName;
    Header1 = parts.Header;
    Description = parts.Description;
}

ColumnRecord::ColumnRecord(const CStringW& name, int column, const FieldTypeInfo& type, double width)
    : Header1(name), Description(name), Alignment(DefaultAlignment(type)), Type(type),
      Width(TruncateToInt(width)), Number(column) {
    // Name and ID take the identifier form of the text, while Header1 and Description keep it
    // unchanged.
    name.ToIdentifier(Name, false);
    ID = Name;
}

void ColumnRecord::Clear() {
    Alignment = kAlignLeft;
    DeleteMark = false;
    // Texts, Type and Attributes are left as they are.
    System = SystemProtected = Protected = Protected2 = WrapText = false;
    WidthPx = Width = 0;
    Number = 0;
    Style = 0;
    ReservedFlag = false;
    Visible = true;
    WidthPercent = 0;
}

void ColumnRecord::SetName(const CStringW& text, bool alsoId) {
    text.ToIdentifier(Name, false);
    if (alsoId) ID = Name;
}

void ColumnRecord::SetId(const CStringW& text) {
    text.ToIdentifier(ID, false);
}

bool ColumnRecord::GetAttribute(CStringW& out, int key) const {
    return Attributes.GetText(key, out);
}

void ColumnRecord::SetAttribute(int code, const CStringW& text) {
    switch (code) {
    case 1:
        Header1 = text;
        break;
    case 2:
        Header2 = text;
        break;
    case 3:
        SetName(text, false);
        break;
    case 4:
        SetId(text);
        break;
    case 5:
        // Any text counts, "0" included.
        Visible = text.HasText();
        break;
    case 6:
        WidthPx = text.ToLong();
        break;
    case 7:
        // Any text at all turns wrapping on.
        WrapText = text.HasText();
        break;
    case 8:
        Style = text.ToLong();
        break;
    case 10:
        // Here "0" means off and any nonzero number means on, unlike codes 5 and 7.
        SystemProtected = text.ToLong() != 0;
        break;
    case 11:
        Protected2 = text.ToLong() != 0;
        break;
    case 12:
        Type.SetMinValue(text);
        break;
    case 13:
        Type.SetMaxValue(text);
        break;
    default:
        // Codes 9, 14 to 100, 0 and negative codes change nothing.
        if (code > 100) Attributes.SetText(code, text);
        break;
    }
}

// Name, ID, Number, Type, and every flag but Protected and Visible stay as they are.
void ColumnRecord::CopyLayoutFrom(const ColumnRecord& other, bool withVisibility) {
    Header1 = other.Header1;
    Header2 = other.Header2;
    Description = other.Description;
    Format = other.Format;
    Style = other.Style;
    Attributes = other.Attributes;
    Alignment = other.Alignment;
    WidthPx = other.WidthPx;
    WidthPercent = other.WidthPercent;
    Width = other.Width;
    Protected = other.Protected;
    if (withVisibility) Visible = other.Visible;
}
