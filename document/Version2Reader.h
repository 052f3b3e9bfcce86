#pragma once
// Reads the record tree of a version-2.02 file into a temporary document of
// its kind: base data, tables, their two row lists and their views. Every
// group follows the level rule of the current format: it is read from the
// record that opens it, its children stand at the level of its first child,
// records at other levels are passed over, and the first record above that
// level ends it and stays current for the caller.
//
// The file's password is checked once, when its record is read, with the
// password given to the open (none: the user is asked when anyone can be).

#include "core/CStringW.h"
#include "core/ContCampo.h"

class ColonnaList;
class ColumnRecord;
class DocumentFileHeader;
class FieldTypeInfo;
class ODTabDati;
class OrvCartella;
class RigaList;
class RowRecord;
class TipoFileKovrelVer2;
class TipoVisteList;

class Version2Reader {
public:
    // Tags of the 2.02 record tree.
    static constexpr int kTagStart = 1114;
    static constexpr int kTagDocument = 1113;
    static constexpr int kTagBaseData = 1115;
    static constexpr int kTagPrintSetup = 1111;
    static constexpr int kTagTable = 1108;
    static constexpr int kTagTableBody = 1107;
    static constexpr int kTagRowList = 1102;
    static constexpr int kTagRow = 1103;
    static constexpr int kTagViews = 1106;
    static constexpr int kTagView = 1104;
    static constexpr int kTagColumn = 1105;
    static constexpr int kTagFieldType = 1110;
    static constexpr int kTagEnd = 9999;
    static constexpr int kConversionProgressText = 3133;

    // password: the one given to the open; null or empty when none was.
    // Without checkPassword the password is kept and not checked.
    Version2Reader(TipoFileKovrelVer2& file, const CStringW* password, bool checkPassword = true);
    Version2Reader(const Version2Reader&) = delete;
    Version2Reader& operator=(const Version2Reader&) = delete;

    // Records 1114 and 1 into group and kind of the header, then the kinds
    // that became others in this version. False when the file does not begin
    // with record 1114 at level 0; a missing kind record leaves type 0.
    bool ReadFileKind(DocumentFileHeader& header);
    // The rest of the file into the document; bag takes the document record.
    // False on a failing read, a refused password, a table body with exactly
    // one row-list group, or a file that ends before its end record.
    bool ReadDocument(OrvCartella& document, ContCampo& bag);

    // Whether the file's password was refused (the import then fails).
    bool PasswordRefused() const { return passwordRefused_; }

    // The 2.02 kinds that open as others: 100.100 -> 100.110, 105.100 ->
    // 100.130, 110.100 -> 110.110, 100.120 and 105.120 -> 100.500, group
    // 400 -> 400.100, 200.200 -> 410.100.
    static void MapFileKind(int& group, int& kind);

private:
    enum class Taken { kRecord, kChild, kNotHandled, kEnd, kFailed };
    template <class Take> bool ReadGroup(Take take);

    bool ReadDocumentGroup(OrvCartella& document, ContCampo& bag);
    bool ReadBaseData(OrvCartella& document);
    bool ReadPrintSetupTexts(CStringW& text3, CStringW& text4);
    bool ReadTable(OrvCartella& document);
    bool ReadTableBody(ODTabDati& table);
    bool ReadRowList(RigaList& list);
    bool ReadRow(RowRecord& row);
    bool ReadViews(TipoVisteList& views);
    bool ReadView(ColonnaList& view);
    bool ReadColumn(ColumnRecord& column);
    bool ReadFieldType(FieldTypeInfo& type);
    void ShowPosition();

    TipoFileKovrelVer2& file_;
    CStringW password_;
    bool checkPassword_ = true;
    bool passwordRefused_ = false;
    int64_t progressScale_ = 1;
};
