#pragma once
// Reads a whole document file into an OrvCartella and writes one out. Load
// checks the header, chooses the reader by format version (500 is read by the
// record-tree reader; the older formats 0/300 and 400 are read by the same
// readers in their older forms and converted into a new document, see
// DocumentLoaderOldVersions.cpp; anything newer is refused with message 3119)
// and finishes by binding the document to its kind's logic.
// Save writes the header and the record tree.
//
// The tree readers and writers (DocumentLoaderRead.cpp, DocumentLoaderWrite.cpp)
// walk the stream in one forward pass with one record of look-ahead. A reader
// is called when the current record opens its group; it answers true without
// reading when the group is absent and leaves the first record after the
// group current.
//
// Typical use, loading (the caller made the document from the header's type
// and its logic):
//     TipoFileKovrel file(path);  file.Open(0, false);
//     DocumentFileHeader header;  ReadDocumentFileHeader(file, header);
//     ... make the document of header.GetFileType() ...
//     DocumentLoader loader(&file, document);  loader.Load();
// and saving (the caller opened the file with mode 4):
//     DocumentLoader loader(&file, document);  loader.Save();

#include "core/CStringW.h"
#include "core/ContCampo.h"
#include "document/DocumentFileHeader.h"
#include "document/RigaList.h"

#include <memory>

class ColonnaList;
class ColumnRecord;
class DocumentBaseData;
class FieldTypeInfo;
class ODTabDati;
class OrvCartella;
class RowRecord;
class TipoFileKovrel;
class TipoVisteList;
class ViewPrintSetup;

class DocumentLoader {
public:
    // Tags of the record tree.
    static constexpr int kTagDocument = 1102;
    static constexpr int kTagRowList = 1102;
    static constexpr int kTagBaseData = 1103;
    static constexpr int kTagRow = 1103;
    static constexpr int kTagView = 1104;
    static constexpr int kTagColumn = 1105;
    static constexpr int kTagViews = 1106;
    static constexpr int kTagUnitHeader = 1110;
    static constexpr int kTagFieldType = 1110;
    static constexpr int kTagTable = 1111;
    static constexpr int kTagPrintSetup = 1111;
    static constexpr int kTagKind = 1115;
    static constexpr int kTagEnd = 9999;
    // First record of a version-2.02 file (no header), at level 0.
    static constexpr int kTagVersion2Start = 1114;
    // The document bag's marker of the VAT report kind; never saved.
    static constexpr int kDocumentBagMarkerKey = 2000;

    // Texts.
    static constexpr int kLoadingText = 3113;
    static constexpr int kSavingText = 3114;
    static constexpr int kSubVersionWarning = 3118;
    static constexpr int kNewerVersionMessage = 3119;
    static constexpr int kConversionText = 3141;
    static constexpr int kIncompatibleMessage = 3057;
    // Base-data records 10 to 19 of the older formats: the working bags.
    static constexpr int kWorkingBagCount = 10;

    // Neither is owned. With a document, the header takes its file type.
    DocumentLoader(TipoFileKovrel* file, OrvCartella* document);
    DocumentLoader(const DocumentLoader&) = delete;
    DocumentLoader& operator=(const DocumentLoader&) = delete;

    // The whole file into the document; the caller takes GetDocument()
    // afterwards (a conversion may replace it).
    bool Load();
    // Parameter table, logic's tables, base data, the logic's upgrade.
    bool FinishLoad();
    // Header and record tree into the file opened for writing.
    bool Save();

    // The password given to the open (null: none, the box asks) and whether
    // it is checked at all. The 3.00 conversion checks it while reading.
    void SetPasswordCheck(bool check, const CStringW* given);
    // Whether this load checked the file's password already.
    bool IsPasswordChecked() const { return passwordChecked_; }
    // Whether this load failed because the password was refused (the open
    // then names the password, not the format).
    bool IsPasswordRefused() const { return passwordRefused_; }

    OrvCartella* GetDocument() const { return document_; }
    DocumentFileHeader& GetHeader() { return header_; }
    const DocumentFileHeader& GetHeader() const { return header_; }

    // The unit header as the file gives it (key 1 to 24 of its record 1 and its
    // property bag).
    struct UnitHeader {
        int unitId = 0;
        CStringW name;
        CStringW xmlName;
        CStringW caption;
        CStringW description;
        bool saveRows = false;
        bool saveStructure = false;
        bool shown = false;
        int reservedNumber = 0;
        int derived = 0;
        int sourceTable = 0;
        int displayOrder = 0;
        bool hasProperties = false;
        ContCampo properties;
        bool hasRecord = false;
    };

    // The record tree of the current format. Each writer writes its group
    // at the stream's current level; each reader is called on the record
    // that opens its group.
    bool WriteDocument();
    bool ReadDocument();
    bool WriteBaseDataRecord(const DocumentBaseData& data);
    bool ReadBaseDataRecord(DocumentBaseData& data);
    bool WriteKindGroup();
    bool SkipKindGroup();
    bool WriteRowList(const RigaList& list);
    // The list is emptied, then takes the group's rows, last row key and kind.
    bool ReadRowList(RigaList& list);
    bool WriteRow(const RowRecord& row);
    bool ReadRow(RowRecord& row);
    // Sets the kinds of the table's two row lists to 1 and 2 when it saves rows.
    bool WriteTable(ODTabDati& table);
    // table null: the table is made for the document on the unit id of its
    // header, which files written here give first (a unit keeps its id for
    // life); it is 0 when the header is missing or comes late. A table given
    // keeps its own id. A failing group leaves table as far as it was read.
    bool ReadTable(std::unique_ptr<ODTabDati>& table);
    bool WriteUnitHeader(const ODTabDati& table);
    bool ReadUnitHeader(UnitHeader& out);
    static void ApplyUnitHeader(const UnitHeader& header, ODTabDati& table);
    bool WriteViews(const TipoVisteList& views);
    bool ReadViews(TipoVisteList& views);
    bool WriteView(const ColonnaList& view);
    bool ReadView(ColonnaList& view);
    bool WritePrintSetup(const ViewPrintSetup& setup);
    bool ReadPrintSetup(ViewPrintSetup& setup);
    bool WriteColumn(const ColumnRecord& column);
    bool ReadColumn(ColumnRecord& column);
    bool WriteFieldType(const FieldTypeInfo& type);
    bool ReadFieldType(FieldTypeInfo& type);

    // The conversions of the older formats. Each replaces the loader's
    // document by a new one of the current model (the old one is destroyed)
    // and ends with FinishLoad.
    bool UpgradeFromVersion300();
    bool UpgradeFromVersion400();
    // The old trees read into the loader's document as they are, called on
    // the first record (the 3.00 one also checks the password).
    bool ReadVersion300Document();
    bool ReadVersion400Document();
    // The working bags (base-data records 10 to 19 of an older file).
    const ContCampo& GetWorkingBag(int n) const { return workingBags_[n]; }

private:
    // How a group reader took the record at its base level.
    enum class Taken { kRecord, kChild, kNotHandled, kEnd, kFailed };

    // The group rule: called on the record that opens the group (tag); hands
    // every record at the group's base level to take; passes over the rest.
    template <class Take> bool ReadGroup(int tag, Take take);
    // Opens a group at the current level; children go one level deeper.
    bool BeginGroup(int tag);
    void EndGroup();
    bool WriteBag(int tag, const ContCampo& bag);
    // A row-list group whose rows go to the list pick(kind) answers once the
    // list's record 1 told its kind (null: the rows are dropped).
    template <class Pick> bool ReadRowListInto(Pick pick);

    // The older formats (DocumentLoaderOldVersions.cpp).
    bool ReadOldBaseData(DocumentBaseData& data);
    bool ConvertVersion300Document(OrvCartella& target, OrvCartella& old);
    bool ConvertVersion400Document(OrvCartella& document);
    void RenumberColumnIds(OrvCartella& document);
    void Convert300Settings(OrvCartella& target, OrvCartella& old);
    void Convert400Settings(OrvCartella& document);
    // The old document goes; the new one becomes the loader's document.
    void ReplaceDocument(std::unique_ptr<OrvCartella> document);
    // "File conversion from version: ..." with the warning dialog on.
    void ReportConversion(const char16_t* versionText) const;
    // Reports text id with "@1" = version "." sub-version and the file's path.
    void ReportVersionMessage(int textId) const;
    // The progress bar follows the stream position while loading.
    void ShowReadPosition();

    TipoFileKovrel* file_;
    OrvCartella* document_;
    DocumentFileHeader header_;
    // File positions are divided by this to fit the progress bar's int range.
    int64_t progressScale_ = 1;
    // 0 while the current format is read; 300 or 400 while an older one is.
    int oldVersion_ = 0;
    ContCampo workingBags_[kWorkingBagCount];
    // "MAINWINDOW"/"PLACEMENT" rows of a 3.00 file, for the new parameter table.
    RigaList workingRows_;
    bool checkPassword_ = true;
    CStringW givenPassword_;
    bool passwordChecked_ = false;
    bool passwordRefused_ = false;
};

// Whether the file at path begins as a version-2.02 file: no header, a first
// 6-byte record with tag 1114 at level 0.
bool IsVersion2File(const CStringW& path);
// The import of version-2.02 files (Version2Import): a new document of the
// current model, modified and converted, or null. password: the one given to
// the open (null: none); without checkPassword a password is not asked for.
// passwordRefused (when given) tells a refused password from other failures.
std::unique_ptr<OrvCartella> ImportVersion2File(const CStringW& path, const CStringW* password = nullptr,
                                                bool checkPassword = true, bool* passwordRefused = nullptr);
