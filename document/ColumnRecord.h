#pragma once
// One column of a table: its number (the key of its cells in every row), its
// data type, its names and headers, and its layout. Numbers 1..4095 are the
// program's columns, 4096..8191 the user's. A plain record, copied by value.
//
// Width is in tenths of a millimetre (printouts derive pixels from it).

#include "core/CStringW.h"
#include "core/ContCampo.h"
#include "document/FieldTypeInfo.h"

class ColumnRecord {
public:
    static constexpr int kFirstUserColumn = 4096;
    static constexpr int kLastUserColumn = 8191;
    // Attribute keys set by the accounting logic and read by the exports.
    enum AttributeKey { kPeriod = 101, kPeriodBegin = 102, kPeriodEnd = 103, kPeriodFreq = 104 };
    enum AlignmentKind { kAlignLeft = 0, kAlignRight = 1, kAlignCentre = 2 };

    ColumnRecord();
    // A built-in column named by a string-table entry "name;header;description".
    ColumnRecord(int language, int stringId, int column, const FieldTypeInfo& type, double width);
    // A column named by one text.
    ColumnRecord(const CStringW& name, int column, const FieldTypeInfo& type, double width);

    void Assign(const ColumnRecord& other) { *this = other; }
    // Layout, flags and number back to a new column's; texts and type stay.
    void Clear();

    // Name in identifier form; with alsoId the XML name follows it.
    void SetName(const CStringW& text, bool alsoId);
    void SetId(const CStringW& text);
    CStringW GetName() const { return Name; }
    CStringW GetXmlName() const { return ID; }
    CStringW GetHeader1() const { return Header1; }
    CStringW GetHeader2() const { return Header2; }
    CStringW GetDescription() const { return Description; }
    CStringW GetFormat() const { return Format; }

    // The attribute of a key above 100; false (out empty) when absent.
    bool GetAttribute(CStringW& out, int key) const;
    // Sets a field by code (1 Header1 ... 13 MaxValue, above 100 an attribute);
    // other codes are ignored.
    void SetAttribute(int code, const CStringW& text);
    void CopyLayoutFrom(const ColumnRecord& other, bool withVisibility);

    bool IsProtected() const { return Protected || SystemProtected || Protected2; }
    bool IsUserColumn() const { return Number >= kFirstUserColumn && Number <= kLastUserColumn; }

    CStringW Name;
    CStringW ID;
    CStringW Header1;
    CStringW Header2;
    CStringW Description;
    CStringW Format;
    int Alignment = kAlignLeft;
    // Marks a column the user deleted in the field set-up; not saved.
    bool DeleteMark = false;
    FieldTypeInfo Type;
    bool System = false;
    bool SystemProtected = false;
    int WidthPx = 0;
    int Width = 0;
    int Number = 0;
    bool Protected = false;
    // Not saved.
    bool Protected2 = false;
    bool Visible = true;
    bool WrapText = false;
    int Style = 0;
    // Saved and loaded with the column; nothing here reads it.
    bool ReservedFlag = false;
    // Width as a share of the list's total, set by ColonnaList::ComputeWidthPercents.
    double WidthPercent = 0;
    ContCampo Attributes;
};

// A width or pixel count from a double, truncated; out-of-range values and
// not-a-number are held to the int range (0 for not-a-number).
int TruncateToInt(double value);
