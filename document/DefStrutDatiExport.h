#pragma once
// The options of exchanging table rows as delimited text: the file, its
// format (1 Text with TAB, 2 ASCII with ',', 3 CSV with the user's list
// separator), the encoding and the header line, and for an import the choice
// of the clipboard and of letting the file kind complete the rows. The grid
// keeps one record per table and direction in the document's parameters; the
// command language fills one from its request.
//
// The separator and the column mapping are working fields of one import:
// they are copied with the record but never stored.

#include "core/CStringW.h"
#include "core/ContCampo.h"
#include "document/ParametriDlgCC.h"

class NamedValues;

class DefStrutDatiExport : public ParametriDlgCC {
public:
    // Text formats.
    static constexpr int kFormatNone = 0;
    static constexpr int kFormatText = 1;
    static constexpr int kFormatAscii = 2;
    static constexpr int kFormatCsv = 3;
    // Keys after keyBase.
    static constexpr int kKeyFileName = 1001;
    static constexpr int kKeyFormat = 1002;
    static constexpr int kKeyUtf8 = 1003;
    static constexpr int kKeySelectedRowsOnly = 1004;
    static constexpr int kKeyVisibleColumnsOnly = 1005;
    static constexpr int kKeyColumnHeader = 1006;
    static constexpr int kKeyAutocomplete = 1007;
    static constexpr int kKeyFromClipboard = 1008;

    DefStrutDatiExport() = default;
    DefStrutDatiExport(const DefStrutDatiExport& other) = default;
    DefStrutDatiExport& operator=(const DefStrutDatiExport& other) = default;
    ~DefStrutDatiExport() override;

    // File name from "cmd_p1" (empty when absent); letter A of "cmd_op" sets
    // autocomplete, a clears it.
    void ReadCommandParameters(const NamedValues& params) override;
    // The base's start page, then the keys above; an absent key gives off, 0
    // or the empty text.
    void Load(const ContCampo& bag, int keyBase) override;
    // Flags as "1" or an absent key, the format as its decimal text.
    void Save(ContCampo& bag, int keyBase) override;

    CStringW fileName;
    int format = kFormatText;
    bool importFromClipboard = false;
    bool utf8 = true;
    bool selectedRowsOnly = false;
    bool visibleColumnsOnly = true;
    bool columnHeader = true;
    // Import: the file kind's logic completes the imported rows.
    bool autocomplete = false;
    char16_t separator = u'\t';
    // Field position in a line (from 1) -> column number.
    ContCampo mapping;
};
