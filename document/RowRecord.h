#pragma once
// One table row: the cell values as texts keyed by column number in one value
// bag, the texts the user typed in a second bag, and the row's attributes.
// The bags are the stored form of the row (their item order is written to
// the file as it is), so a row is never kept as anything but its bags.
//
// Column numbers are bag keys 1..32700; any other number reads as an absent
// cell and writing it does nothing.

#include "core/CStringW.h"
#include "core/ContCampo.h"

#include <cstdint>

class RowRecord {
public:
    // Protection and state values.
    static constexpr int kNotProtected = 0;
    static constexpr int kProtected = 1;
    static constexpr int kLocked = 2;
    static constexpr int kStateNormal = 0;
    static constexpr int kStateMessage = 1;
    static constexpr int kStateError = 2;

    RowRecord() = default;
    // Copies every field, the index tag too.
    RowRecord(const RowRecord& other) = default;
    // Copies every field except the index tag, which takes indexTag.
    RowRecord(const RowRecord& other, int indexTag);
    RowRecord& operator=(const RowRecord& other) = default;
    RowRecord& Assign(const RowRecord& other) { return *this = other; }
    ~RowRecord() = default;

    // Cells. An absent cell reads as the empty text; storing the empty text removes it.
    bool GetCellText(int column, CStringW& out) const;
    CStringW CellText(int column) const {
        CStringW text;
        GetCellText(column, text);
        return text;
    }
    // The cell's text as GetCellText reads it, without a copy, valid until the
    // row's values change. False (empty view) for a value read from outside
    // that holds a zero unit before other units: GetCellText reads that one.
    bool GetCellView(int column, std::u16string_view& view) const { return values_.ValueView(column, view); }
    int GetCellInt(int column) const;
    // 0 done, 10 when the row's text cannot grow (the row is then unchanged).
    int SetCellText(int column, const CStringW& text);
    // The integer's decimal text; 0 removes the cell. Result as SetCellText.
    int SetCellInt(int column, int value);
    bool SetCellTextIfChanged(int column, const CStringW& text);
    bool CellEquals(int column, const CStringW& text) const;
    // GetCellText and CellEquals by a walk over the row's items that leaves no
    // index behind: for rows read in passing, one cell at a time (an account
    // row looked up for its description or to confirm its key).
    bool GetCellTextInPassing(int column, CStringW& out) const;
    bool CellEqualsInPassing(int column, const CStringW& text) const;
    // Takes other's value of column (absent removes it); false for an invalid column.
    bool CopyCell(int column, const RowRecord& other);
    // Removes the column's input text, then applies the amount operation to
    // the value (0 store rounded, 1 add, 2 subtract, 3 remove; a zero result
    // removes the cell). Result as SetCellText.
    int ApplyAmount(int column, const CStringW& amount, int decimals, int roundingType, int op);
    void RemoveColumn(int column);
    // Removes every column from first to last, in one walk over each bag.
    void RemoveColumnRange(int first, int last);
    // The item of oldColumn takes the number newColumn in the values and the
    // input texts; a cell already under newColumn gives way to it.
    void RenameColumn(int oldColumn, int newColumn);
    // The values, else the input texts, hold one of the valid columns.
    bool HasAnyColumn(int c1, int c2, int c3) const;
    bool HasAnyColumn(std::initializer_list<int> columns) const;
    ContCampo GetValues() const { return values_; }
    ContCampo GetInputTexts() const { return inputTexts_; }
    bool GetInputText(int column, CStringW& out) const;
    int SetInputText(int column, const CStringW& text);
    // True when the state changed.
    bool SetState(int state);
    // Neither values nor input texts hold an item.
    bool IsEmpty() const;

    // The bags as stored, for the file reader and writer and the parameter rows.
    const ContCampo& Values() const { return values_; }
    void SetValues(const ContCampo& values) { values_ = values; }
    const ContCampo& InputTexts() const { return inputTexts_; }
    void SetInputTexts(const ContCampo& texts) { inputTexts_ = texts; }
    const ContCampo& ExtraBag1() const { return extraBag1_; }
    void SetExtraBag1(const ContCampo& bag) { extraBag1_ = bag; }
    const ContCampo& ExtraBag2() const { return extraBag2_; }
    void SetExtraBag2(const ContCampo& bag) { extraBag2_ = bag; }

    // This row object's own number in the program's run: kept while the row
    // is changed or moved in its list, new for every copy, never saved. A
    // row in the making is known by it, where its index would name another
    // row once rows are inserted, deleted or sorted above it.
    std::uint64_t GetIdentity() const { return identity_.value; }

    // Attributes.
    int GetRowKey() const { return rowKey_; }
    void SetRowKey(int key) { rowKey_ = key; }
    int GetProtection() const { return protection_; }
    void SetProtection(int protection) { protection_ = protection; }
    int GetState() const { return state_; }
    bool GetPageBreak() const { return pageBreak_; }
    void SetPageBreak(bool pageBreak) { pageBreak_ = pageBreak; }
    int GetStyle() const { return style_; }
    void SetStyle(int style) { style_ = style; }
    int GetWrappedLines() const { return wrappedLines_; }
    void SetWrappedLines(int lines) { wrappedLines_ = lines; }
    // Index of the row this one was extracted from; -1 when none.
    int GetSourceRow() const { return sourceRow_; }
    void SetSourceRow(int row) { sourceRow_ = row; }
    // The row's index when it was saved for undo.
    int GetIndexTag() const { return indexTag_; }
    void SetIndexTag(int tag) { indexTag_ = tag; }
    // Carried, copied and saved, but not interpreted by the table.
    int GetReservedA() const { return reservedA_; }
    void SetReservedA(int value) { reservedA_ = value; }
    int GetReservedB() const { return reservedB_; }
    void SetReservedB(int value) { reservedB_ = value; }
    // Working text of the commands; copied with the row, never saved.
    const CStringW& GetWorkText() const { return workText_; }
    void SetWorkText(const CStringW& text) { workText_ = text; }

private:
    // A copy is another row; an assignment changes what this row holds.
    struct Identity {
        Identity();
        Identity(const Identity&);
        Identity& operator=(const Identity&) { return *this; }
        std::uint64_t value;
    };

    // SetText on a bag that keeps the bag as it was when the text cannot grow.
    static int SetBagText(ContCampo& bag, int column, const CStringW& text);

    int reservedA_ = 0;
    int rowKey_ = 0;
    CStringW workText_;
    int wrappedLines_ = 0;
    int reservedB_ = 0;
    ContCampo inputTexts_;
    ContCampo extraBag1_;
    ContCampo extraBag2_;
    ContCampo values_;
    int protection_ = kNotProtected;
    int state_ = kStateNormal;
    bool pageBreak_ = false;
    int style_ = 0;
    int sourceRow_ = -1;
    int indexTag_ = 0;
    Identity identity_;
};
