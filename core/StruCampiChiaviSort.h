#pragma once
// A sort request of up to five keys, filled by the sort dialog and by callers
// that sort lists of bags or table rows. Key numbers are bag keys (column
// numbers for table rows); a key that names no field (0, or -1 from the
// dialog) gives every row the same empty value.

class StruCampiChiaviSort {
public:
    static constexpr int kKeyCount = 5;

    StruCampiChiaviSort();
    StruCampiChiaviSort(const StruCampiChiaviSort& other) = default;
    StruCampiChiaviSort& operator=(const StruCampiChiaviSort& other) = default;
    virtual ~StruCampiChiaviSort();

    // Copies every field of other.
    StruCampiChiaviSort& Assign(const StruCampiChiaviSort& other);

    int key[kKeyCount];
    bool ascending[kKeyCount];
    // Text keys compare runs of digits by their value (item9 before item10).
    bool number[kKeyCount];
    // Non-zero: the key's text is read as a decimal amount.
    int decimal[kKeyCount];
    // Used by the table sort: only the rows firstRow..lastRow.
    bool selectedRowsOnly;
    int firstRow;
    int lastRow;
};
