/*
 * Converts export options between three forms: per-type defaults set in the constructor, a
 * command's named request values, and a keyed record in a ContCampo. Load and Save each call the
 * base class first and then handle their own fields at keyBase plus a fixed offset, so both must
 * use the same keyBase for a record to round-trip. Save writes only true flags, non-empty texts
 * and a nonzero count, and removes the key otherwise. Fields with no key here, such as
 * selectionOnly or the row and column bounds, are not stored and keep whatever value they had
 * before Load.
 */
#include "export/ConvertTo_Parametri.h"

#include "document/OrvCartella.h"
#include "services/CmdExecute_param.h"
#include "services/NamedValues.h"

namespace {

// Keys of the stored record, below the record's key base.
enum : int {
    // Offsets added to keyBase; each must stay distinct from the others and from any key the base
    // class uses at the same keyBase, or Load and Save would mix fields.
    kKeyOutputFile = 1001,
    kKeyHeader1 = 1002,
    kKeyHeader2 = 1003,
    kKeyHeader3 = 1004,
    kKeyDisplayFile = 1005,
    kKeyColumnHeadings = 1006,
    kKeyTableBorder = 1007,
    kKeyUseStyleSheet = 1008,
    kKeyBuiltInStyleSheet = 1009,
    kKeyEmbedStyleSheet = 1010,
    kKeyStyleSheet = 1011,
    kKeyWriteFieldList = 1012,
    kKeyVisibleColumnsOnly = 1013,
    kKeyKeepPageBreaks = 1014,
    kKeyMaxPeriods = 1015,
    kKeyWriteStyles = 1016,
    kKeyIncludeViewList = 1017,
    kKeyCellNames = 1018,
    kKeyTableNames = 1019,
    kKeyUseXmlNames = 1020,
    kKeyProtectTables = 1021,
    kKeyIncludeFileInfo = 1050,
    kKeyRecheckFirst = 1051,
};

// Any nonzero stored value counts as true, so the 1 that SaveFlag writes reads back as true.
bool LoadFlag(const ContCampo& bag, int key) {
    return bag.GetLong(key) != 0;
}

// text starts as a default CStringW and stays that way unless GetText fills it.
CStringW LoadText(const ContCampo& bag, int key) {
    CStringW text;
    bag.GetText(key, text);
    return text;
}

// A false flag is stored as an absent key rather than as 0, which removes a stale 1 from an
// earlier Save so it cannot read back as true.
void SaveFlag(ContCampo& bag, int key, bool flag) {
    if (flag)
        bag.SetInt(key, 1);
    else
        bag.RemoveKey(key);
}

// Text follows the same rule: an empty string removes any earlier value instead of storing an
// empty entry.
void SaveText(ContCampo& bag, int key, const CStringW& text) {
    if (text.HasText())
        bag.SetText(key, text);
    else
        bag.RemoveKey(key);
}

} // namespace

// Types 2 and 3 clear tableOfContents and useStyleSheet, set writeFieldList and clear
// visibleColumnsOnly. Only type 2 keeps displayFile; for type 3, displayFile = (3 == 2) = false.
// Type 1 keeps every member default, and any other type only clears tableOfContents.
ConvertTo_Parametri::ConvertTo_Parametri(int typeIn) : type(typeIn) {
    if (type == 2 || type == 3) {
        tableOfContents = false;
        useStyleSheet = false;
        writeFieldList = true;
        visibleColumnsOnly = false;
        displayFile = type == 2;
    } else if (type != 1) {
        tableOfContents = false;
    }
}

ConvertTo_Parametri::~ConvertTo_Parametri() = default;

// Output file and style sheet come from cmd_p1 and export_ss. Each of the four option names
// carries a string of letters, and ParseLetterOption maps each letter to one flag.
void ConvertTo_Parametri::ReadCommandParameters(const NamedValues& request) {
    ParametriDlgCC::ReadCommandParameters(request);
    request.TryGetValue(CStringW(u"cmd_p1"), outputFile);
    request.TryGetValue(CStringW(u"export_ss"), styleSheet);
    CStringW letters;
    // letters is cleared before each read so the previous name's letters are never parsed again as
    // this group's options.
    auto read = [&](const char16_t* name) {
        letters.Clear();
        request.TryGetValue(CStringW(name), letters);
    };
    // Letters A and B of export_include set recheckFirst and includeFileInfo.
    read(u"export_include");
    ParseLetterOption(letters, u'A', recheckFirst);
    ParseLetterOption(letters, u'B', includeFileInfo);
    read(u"export_op_html");
    ParseLetterOption(letters, u'A', useStyleSheet);
    ParseLetterOption(letters, u'B', builtInStyleSheet);
    ParseLetterOption(letters, u'C', embedStyleSheet);
    ParseLetterOption(letters, u'D', visibleColumnsOnly);
    ParseLetterOption(letters, u'E', tableBorder);
    ParseLetterOption(letters, u'F', columnHeadings);
    ParseLetterOption(letters, u'G', keepPageBreaks);
    read(u"export_op_excel");
    ParseLetterOption(letters, u'A', cellNames);
    ParseLetterOption(letters, u'B', tableNames);
    ParseLetterOption(letters, u'C', useXmlNames);
    ParseLetterOption(letters, u'D', protectTables);
    // Read last: its letter decides visibleColumnsOnly over the HTML one.
    read(u"export_op_xml");
    ParseLetterOption(letters, u'A', visibleColumnsOnly);
    ParseLetterOption(letters, u'B', includeViewList);
}

// Base fields come first, then each field is read from keyBase plus its offset.
void ConvertTo_Parametri::Load(const ContCampo& bag, int keyBase) {
    ParametriDlgCC::Load(bag, keyBase);
    outputFile = LoadText(bag, keyBase + kKeyOutputFile);
    header1 = LoadText(bag, keyBase + kKeyHeader1);
    header2 = LoadText(bag, keyBase + kKeyHeader2);
    header3 = LoadText(bag, keyBase + kKeyHeader3);
    displayFile = LoadFlag(bag, keyBase + kKeyDisplayFile);
    columnHeadings = LoadFlag(bag, keyBase + kKeyColumnHeadings);
    tableBorder = LoadFlag(bag, keyBase + kKeyTableBorder);
    useStyleSheet = LoadFlag(bag, keyBase + kKeyUseStyleSheet);
    builtInStyleSheet = LoadFlag(bag, keyBase + kKeyBuiltInStyleSheet);
    embedStyleSheet = LoadFlag(bag, keyBase + kKeyEmbedStyleSheet);
    styleSheet = LoadText(bag, keyBase + kKeyStyleSheet);
    writeFieldList = LoadFlag(bag, keyBase + kKeyWriteFieldList);
    visibleColumnsOnly = LoadFlag(bag, keyBase + kKeyVisibleColumnsOnly);
    keepPageBreaks = LoadFlag(bag, keyBase + kKeyKeepPageBreaks);
    // maxPeriods is read as a plain number with no cap applied here.
    maxPeriods = bag.GetLong(keyBase + kKeyMaxPeriods);
    writeStyles = LoadFlag(bag, keyBase + kKeyWriteStyles);
    includeViewList = LoadFlag(bag, keyBase + kKeyIncludeViewList);
    cellNames = LoadFlag(bag, keyBase + kKeyCellNames);
    tableNames = LoadFlag(bag, keyBase + kKeyTableNames);
    useXmlNames = LoadFlag(bag, keyBase + kKeyUseXmlNames);
    protectTables = LoadFlag(bag, keyBase + kKeyProtectTables);
    includeFileInfo = LoadFlag(bag, keyBase + kKeyIncludeFileInfo);
    recheckFirst = LoadFlag(bag, keyBase + kKeyRecheckFirst);
}

// Mirrors Load key for key; the base class saves first at the same keyBase.
void ConvertTo_Parametri::Save(ContCampo& bag, int keyBase) {
    ParametriDlgCC::Save(bag, keyBase);
    SaveText(bag, keyBase + kKeyOutputFile, outputFile);
    SaveText(bag, keyBase + kKeyHeader1, header1);
    SaveText(bag, keyBase + kKeyHeader2, header2);
    SaveText(bag, keyBase + kKeyHeader3, header3);
    SaveFlag(bag, keyBase + kKeyDisplayFile, displayFile);
    SaveFlag(bag, keyBase + kKeyColumnHeadings, columnHeadings);
    SaveFlag(bag, keyBase + kKeyTableBorder, tableBorder);
    SaveFlag(bag, keyBase + kKeyUseStyleSheet, useStyleSheet);
    SaveFlag(bag, keyBase + kKeyBuiltInStyleSheet, builtInStyleSheet);
    SaveFlag(bag, keyBase + kKeyEmbedStyleSheet, embedStyleSheet);
    SaveText(bag, keyBase + kKeyStyleSheet, styleSheet);
    SaveFlag(bag, keyBase + kKeyWriteFieldList, writeFieldList);
    SaveFlag(bag, keyBase + kKeyVisibleColumnsOnly, visibleColumnsOnly);
    SaveFlag(bag, keyBase + kKeyKeepPageBreaks, keepPageBreaks);
    // A zero count is stored as an absent key, like a false flag, while the default 36 is written
    // as 36.
    if (maxPeriods != 0)
        bag.SetInt(keyBase + kKeyMaxPeriods, maxPeriods);
    else
        bag.RemoveKey(keyBase + kKeyMaxPeriods);
    SaveFlag(bag, keyBase + kKeyWriteStyles, writeStyles);
    SaveFlag(bag, keyBase + kKeyIncludeViewList, includeViewList);
    SaveFlag(bag, keyBase + kKeyCellNames, cellNames);
    SaveFlag(bag, keyBase + kKeyTableNames, tableNames);
    SaveFlag(bag, keyBase + kKeyUseXmlNames, useXmlNames);
    SaveFlag(bag, keyBase + kKeyProtectTables, protectTables);
    SaveFlag(bag, keyBase + kKeyIncludeFileInfo, includeFileInfo);
    SaveFlag(bag, keyBase + kKeyRecheckFirst, recheckFirst);
}

// With a document, outputFile goes through ResolvePath with false as its second argument; without
// one the stored text is returned unchanged, so a relative name stays relative.
void ConvertTo_Parametri::GetOutputPath(CStringW& out, const OrvCartella* document) const {
    out = document ? document->ResolvePath(outputFile, false) : outputFile;
}
