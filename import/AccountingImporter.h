#pragma once
// What every import into an accounting file shares: the file imported into
// (through its logic), the source (a file, or the clipboard for the text
// formats), how a file without byte-order mark is decoded, and the rows
// prepared for the target table. An importer lives for one run of the
// import command; each kind keeps its option record under its own section
// of the file's settings, per source path.

#include "core/CStringW.h"
#include "core/ImportedNumber.h"
#include "document/RigaList.h"

#include <vector>

class ContBase;
class ContCampo;
class ListaContCampo;
class ODTabDati;
class OrvCartella;
class ParametriDlgCC;
class RowRecord;

class AccountingImporter {
public:
    static constexpr int kFileNotFoundText = 3059;
    static constexpr int kInvalidFormatText = 3060;
    static constexpr int kNotTextText = 3289;
    static constexpr int kNoColumnNamedText = 3298;
    // "not a number in column @1, the value is not imported", the value as subject.
    static constexpr int kNotANumberText = 9710;
    // "read as @2 in column @1, the text after the number was left out", the value as subject.
    static constexpr int kWordLeftOutText = 9712;

    AccountingImporter(ContBase& owner, const CStringW& sourcePath, bool fromClipboard);
    AccountingImporter(const AccountingImporter&) = delete;
    AccountingImporter& operator=(const AccountingImporter&) = delete;
    virtual ~AccountingImporter();

    void SetReadAsUtf8(bool on) { readAsUtf8_ = on; }
    bool GetReadAsUtf8() const { return readAsUtf8_; }
    const CStringW& GetSourcePath() const { return sourcePath_; }
    RigaList& GetImportRows() { return rows_; }

    // The source text as lines of fields, split at the separator found in its
    // first ten lines (quotes honoured), and the line each starts at. False
    // after its message (3059 a file that cannot be read, 3289 one that is no
    // text); nothing read.
    bool ReadImportText(ListaContCampo& fields);
    // The header line of fields mapped onto table and the rows built, then
    // brought to their import form unless the caller does it, each line's
    // messages naming it. False after message 3298 when no header names a
    // column (nothing built). mapping (when given) gets the field positions'
    // column numbers.
    bool MapHeaderAndBuildRows(ODTabDati& table, ListaContCampo& fields, bool normalize = true,
                               ContCampo* mapping = nullptr);
    // An imported number or amount text read by ReadImportedNumber, its sign
    // kept: a number followed by a word is kept without it and named; a text
    // that is no number is named and gives an empty number (never the digits
    // it starts with). The messages name the column by columnName, as the
    // text's header does; column (0: none of table's) places them.
    ImportedNumber CheckNumberText(const ODTabDati& table, int column, const CStringW& columnName,
                                   const CStringW& text) const;
    // Every number and amount cell of row goes through CheckNumberText: the
    // number stays, a refused cell is taken out; false when any was.
    bool RefuseNonNumbers(const ODTabDati& table, RowRecord& row) const;
    // The line of the source text rows_[index] came from (1: the first line);
    // 0 when unknown. Messages reported while a row is prepared name it
    // (MsgMgr::SourceLineScope).
    int SourceLine(int index) const;

    // Appends one row per row of source, copied by column towards target.
    void CopyRowsFrom(const ODTabDati& source, ODTabDati& target);

    // The document read from: the one given, or the source path opened (with
    // its messages and password question). It is closed again on every road
    // out unless it was open before, so the file imported into, read as its
    // own source, stays open.
    class SourceDocument {
    public:
        SourceDocument(OrvCartella* given, const CStringW& path);
        SourceDocument(const SourceDocument&) = delete;
        SourceDocument& operator=(const SourceDocument&) = delete;
        ~SourceDocument();
        OrvCartella* Get() const { return document_; }
        // The accounting logic of the source; null for another kind.
        ContBase* GetLogic() const;
        // Closes it now (unless it was open before). Closing a document drops
        // the messages that name no open table, so a refusal is reported after.
        void Close();

    private:
        OrvCartella* document_ = nullptr;
        bool wasOpen_ = true;
    };

protected:
    // MapHeaderToColumns, then the lines with a value beyond the header's last
    // field left out and named by their line (LeaveOutLinesBeyondHeader).
    void MapHeader(const ODTabDati& table, ListaContCampo& fields, ContCampo& mapping);
    // BuildImportedRows over the records of the fields read after their
    // header, keeping the source line of each row built.
    void BuildNumberedRows(const ListaContCampo& lines, const ContCampo& mapping);
    // Takes the rows at the indexes (ascending) out, with their source lines.
    void LeaveOutRows(const std::vector<int>& indexes);
    // The path the options are kept under: the source's.
    virtual CStringW OptionsPath() const { return sourcePath_; }
    OrvCartella* GetDocument() const;
    // The record kept for this source under section; false (record as it
    // was) when none was kept.
    bool LoadOptions(ParametriDlgCC& record, const CStringW& section) const;
    // The record kept; a change marks the file modified.
    void SaveOptions(ParametriDlgCC& record, const CStringW& section) const;
    // The user can be asked: the file has an active window.
    bool HasActiveWindow() const;
    // Reported in the message window with the source as subject.
    void ReportSource(int textId) const;

    ContBase& owner_;
    CStringW sourcePath_;
    bool readAsUtf8_ = true;
    bool fromClipboard_ = false;
    RigaList rows_;
    // The line of the source each record of the fields read starts at, the
    // header's first (0: a header put before a text without one).
    std::vector<int> fieldLines_;
    // The source line of each of rows_.
    std::vector<int> rowLines_;
};
