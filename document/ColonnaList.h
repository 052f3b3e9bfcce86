#pragma once
// An ordered list of columns. The same class is one view of a table: a choice
// and order of columns with the view's names, number and print set-up
// (TipoVisteList keeps the views).
//
// Columns are addressed either by number ("column") or by position ("index").
// A number below 1 is never stored, nor is a number twice.

#include "core/ListContainer.h"
#include "document/ColumnRecord.h"
#include "document/ViewPrintSetup.h"

class ColonnaList : public ListContainer {
public:
    // What GetSortedCopy sorts by.
    enum SortBy {
        kSortByHeader1 = 1,
        kSortByHeader2 = 2,
        kSortById = 3,
        kSortByXmlName = 4,
        kSortByNumber = 9
    };

    ColonnaList();
    // A system view named by a string-table entry, the name also its print title.
    ColonnaList(int stringId, int language);
    ColonnaList(const ColonnaList& other);
    ColonnaList& operator=(const ColonnaList& other) { return Assign(other); }
    ~ColonnaList() override;

    // Names, number, flags, print set-up and copies of all columns.
    ColonnaList& Assign(const ColonnaList& other);
    // Appends copies of the other's columns; a number already here (or below 1) is skipped.
    void AppendColumns(const ColonnaList& other);

    // Direct access for the code that reads, writes and lays out the list;
    // null when absent. A pointer is valid until the list changes.
    ColumnRecord* ColumnAt(int index);
    const ColumnRecord* ColumnAt(int index) const;
    ColumnRecord* FindColumn(int column);
    const ColumnRecord* FindColumn(int column) const;

    bool GetColumn(int column, ColumnRecord& out) const;
    bool GetColumnAt(int index, ColumnRecord& out) const;
    bool GetTypeAt(int index, FieldTypeInfo& out) const;
    bool GetColumnNumberAt(int index, int& out) const;
    bool IsColumnProtectedAt(int index) const;
    bool HasColumn(int column) const;
    bool FindColumnIndex(int column, int& index) const;
    bool GetColumnType(int column, FieldTypeInfo& out) const;
    // First column whose Name (ID) compares equal; out 0 when none.
    bool FindColumnByName(const CStringW& name, int& column, bool caseSensitive) const;
    bool FindColumnById(const CStringW& id, int& column, bool caseSensitive) const;

    bool SetColumnVisible(int column, bool visible);
    void HideAllColumns();
    void RemoveHiddenColumns();
    bool RemoveColumn(int column);
    // False when the number is below 1 or present; position -1 (any negative)
    // appends, otherwise the column goes before that index.
    bool InsertColumn(const ColumnRecord& record, int position);
    // After the column afterColumn; appended when that is absent.
    bool InsertColumnAfter(const ColumnRecord& record, int afterColumn);
    // The column of the same number becomes a copy of record; false when absent.
    bool UpdateColumn(const ColumnRecord& record, bool keepVisibility);
    // Absent: a hidden copy is appended. Present: its names and data type
    // follow the record, its layout stays. False only for a number below 1.
    bool MergeColumnDefinition(const ColumnRecord& record);
    // Present: its layout follows the record; absent: a copy is appended.
    bool SetColumnLayout(const ColumnRecord& record, bool withVisibility);
    // Headers, format and width of every column the other also has.
    void CopyHeadersFrom(const ColonnaList& other);
    // False when newColumn is present or below 1.
    bool RenumberColumn(int oldColumn, int newColumn);
    bool SwapColumns(int indexA, int indexB);
    // Smallest user number (4096..8191) no column has; 0 when all are used.
    int NextFreeUserColumnNumber() const;

    int SumWidths() const;
    void ComputeWidthPercents();
    void ComputePixelWidths(double factor);
    // out = this list with its columns ordered by sortBy, highest text first;
    // any other sortBy gives a plain copy.
    void GetSortedCopy(ColonnaList& out, int sortBy) const;
    void SetColumnAttribute(int column, int code, const CStringW& text);

    CStringW GetName() const { return viewName_; }
    CStringW GetXmlName() const { return viewXmlName_; }
    void SetViewName(const CStringW& text, bool alsoPrintTitle);
    void SetViewXmlName(const CStringW& text);
    void SetViewNamesFromString(int stringId, int language, bool alsoPrintTitle);

    int GetViewNumber() const { return viewNumber_; }
    void SetViewNumber(int number) { viewNumber_ = number; }
    bool IsSystemView() const { return systemView_; }
    void SetSystemView(bool on) { systemView_ = on; }
    bool IsVisible() const { return visible_; }
    void SetVisible(bool on) { visible_ = on; }
    int GetReserved() const { return reserved_; }
    ViewPrintSetup& PrintSetup() { return printSetup_; }
    const ViewPrintSetup& PrintSetup() const { return printSetup_; }

    void DestroyElement(void* element) override;

private:
    ListNode* FirstColumnNode() { return static_cast<ListNode*>(RootNode()); }
    bool AppendCopy(const ColumnRecord& record);
    bool FindByText(const CStringW& text, bool byId, int& column, bool caseSensitive) const;

    CStringW viewName_;
    CStringW viewXmlName_;
    int viewNumber_ = 0;
    ViewPrintSetup printSetup_;
    bool systemView_ = false;
    bool visible_ = true;
    int reserved_ = 0;
};
