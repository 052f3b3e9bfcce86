#pragma once
// Every choice of one export (XHTML, the program's XML, Excel 2003 XML): the
// defaults of its format, the stored record in the document's parameter
// table, and the options a command request gives by letters.

#include "document/ParametriDlgCC.h"

class OrvCartella;

class ConvertTo_Parametri : public ParametriDlgCC {
public:
    explicit ConvertTo_Parametri(int type);
    ConvertTo_Parametri(const ConvertTo_Parametri& other) = default;
    ConvertTo_Parametri& operator=(const ConvertTo_Parametri& other) = default;
    ~ConvertTo_Parametri() override;

    void Assign(const ConvertTo_Parametri& other) { *this = other; }
    void ReadCommandParameters(const NamedValues& request) override;
    void Load(const ContCampo& bag, int keyBase) override;
    void Save(ContCampo& bag, int keyBase) override;
    // outputFile resolved against the document's folder.
    void GetOutputPath(CStringW& out, const OrvCartella* document) const;

    int type = 1;
    bool declareCharset = true;
    CStringW outputFile;
    int valueLanguage = 0;
    bool selectionOnly = false;
    int firstRow = -1;
    int firstColumn = -1;
    int lastRow = -1;
    int lastColumn = -1;
    bool tableBorder = true;
    bool columnHeadings = true;
    bool captionWritten = false;
    bool keepPageBreaks = false;
    bool tableOfContents = true;
    bool displayFile = true;
    CStringW title;
    CStringW header1;
    CStringW header2;
    CStringW header3;
    bool useStyleSheet = true;
    bool builtInStyleSheet = true;
    bool embedStyleSheet = false;
    CStringW styleSheet;
    int maxPeriods = 36;
    bool writeFieldList = false;
    bool includeViewList = false;
    bool repeatedTable = false;
    bool documentProperties = true;
    bool writeStyles = true;
    bool visibleColumnsOnly = true;
    bool cellNames = false;
    bool tableNames = true;
    bool useXmlNames = true;
    bool protectTables = true;
    bool includeFileInfo = true;
    bool recheckFirst = true;
};
