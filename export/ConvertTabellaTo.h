#pragma once
// The base of the table writers. A writer writes its header, the tables in
// order and its footer. What the header holds from the tables (the workbook's
// cell names, the page's table of contents) is settled by PrepareTables
// before anything is written, so that the tables can stream to the file: the
// rows go into a bounded UTF-16 buffer that is passed to the file, as UTF-8,
// each time it fills. A large export never holds its whole text.
//
// The file is written as UTF-8 without byte-order mark, with the CR LF line
// ends the writers place themselves.

#include "export/ConvertTo_Parametri.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class ODTabDati;
class OrvCartella;
class SafeFileWriter;
class ConvertTabellaTo;

using ExportText = std::u16string;
// A piece of the file that is made while the file is written, after the
// tables: it builds its tables one after another and hands each to the
// writer, so that it is never held whole. False when it could not be written.
// The writer may run it once more beforehand, dry, to settle its header.
using ExportPart = std::function<bool(ConvertTabellaTo& writer, ExportText& out)>;

class ConvertTabellaTo {
public:
    explicit ConvertTabellaTo(const ConvertTo_Parametri& options);
    ConvertTabellaTo(const ConvertTabellaTo&) = delete;
    ConvertTabellaTo& operator=(const ConvertTabellaTo&) = delete;
    virtual ~ConvertTabellaTo();

    virtual bool WriteTableColumns(ExportText& out, ODTabDati* table);
    virtual bool WriteHeader(ExportText& out, OrvCartella* document);
    virtual bool WriteFooter(ExportText& out);
    // Appends one table to out (while streaming, what is already written
    // leaves out on the way); false when the table cannot be written.
    virtual bool WriteTable(ExportText& out, ODTabDati* table);
    // Settles what the header takes from the tables and the parts that
    // follow them, before it is written.
    virtual void PrepareTables(const std::vector<ODTabDati*>& tables, const std::vector<ExportPart>& parts);
    // Header, the tables and footer into out (the clipboard's page).
    void ConvertToText(ExportText& out, OrvCartella* document, const std::vector<ODTabDati*>& tables);
    // The same streamed into the file, the parts after the tables; false once
    // a write failed or a table or part could not be written.
    bool WriteToFile(SafeFileWriter& file, OrvCartella* document, const std::vector<ODTabDati*>& tables,
                     const std::vector<ExportPart>& parts = {});
    // Tables written after this are further copies of one table: no field
    // list, no view list, no cell names, a worksheet name of their own.
    void SetRepeatedTable(bool on) { options_.repeatedTable = on; }
    // A write to the file failed; what follows is not worth making.
    bool HasWriteFailed() const { return writeFailed_; }

    const ConvertTo_Parametri& GetOptions() const { return options_; }
    // The size (in UTF-16 units) at which the text goes to the file while
    // streaming; small in tests, so that many boundaries are crossed.
    void SetChunkUnits(size_t units) { chunkUnits_ = units; }

    // Text helpers shared by the writers.
    static void Append(ExportText& out, std::u16string_view text) { out.append(text); }
    static void Append(ExportText& out, const CStringW& text) { out.append(text.Units()); }
    static void Append(ExportText& out, const char16_t* text) { out.append(text); }
    static void AppendCrLf(ExportText& out) { out.append(u"\r\n", 2); }
    static void AppendInt(ExportText& out, long long value);
    // The text escaped for element content and attribute values ('"', '&',
    // '\'', '<', '>'); characters XML 1.0 cannot carry are dropped.
    static void AppendEscaped(ExportText& out, std::u16string_view text) {
        AppendEscaped(out, text, std::u16string_view(u"&apos;", 6));
    }
    // The same with the apostrophe as given (pages use "&#39;", which every
    // HTML reader knows).
    static void AppendEscaped(ExportText& out, std::u16string_view text, std::u16string_view apostrophe);
    static void AppendEscaped(ExportText& out, const CStringW& text) { AppendEscaped(out, text.Units()); }
    static void AppendEscaped(ExportText& out, const char16_t* text) {
        AppendEscaped(out, std::u16string_view(text));
    }
    // "<name>escaped value</name>" or "<name/>" for an empty value written
    // anyway; nothing for an empty name, or an empty value unless writeEmpty.
    static void AppendElement(ExportText& out, std::u16string_view name, std::u16string_view value,
                              bool writeEmpty);
    static void AppendElement(ExportText& out, std::u16string_view name, const CStringW& value,
                              bool writeEmpty) {
        AppendElement(out, name, value.Units(), writeEmpty);
    }
    static void AppendElement(ExportText& out, std::u16string_view name, const char16_t* value,
                              bool writeEmpty) {
        AppendElement(out, name, std::u16string_view(value), writeEmpty);
    }
    // A 0 is written as "0" only with zeroAsDigit, otherwise left out.
    static void AppendIntElement(ExportText& out, std::u16string_view name, long long value,
                                 bool zeroAsDigit);
    static void AppendStartTag(ExportText& out, std::u16string_view name);
    static void AppendEmptyTag(ExportText& out, std::u16string_view name);
    static void AppendEndTag(ExportText& out, std::u16string_view name);

protected:
    // Room for bulk appends: 5,120,000 characters for tables of more than
    // 30000 rows, else 512,000; while streaming, room for one chunk.
    void ReserveFor(ExportText& out, const ODTabDati* table) const;
    // Once the first rows of a long range are written in memory, room for
    // the rest as those rows suggest, so that a large text is not copied as
    // it grows; nothing while streaming.
    void ReserveForRest(ExportText& out, size_t sizeAtFirstRow, int rowsWritten, int rowsLeft) const;
    // Called between rows: while streaming, a full buffer goes to the file.
    void FlushChunk(ExportText& out) {
        if (file_ && out.size() >= chunkUnits_) WriteOut(out);
    }
    // Everything in out to the file and out emptied; false once a write failed.
    bool WriteOut(ExportText& out);
    bool IsStreaming() const { return file_ != nullptr; }
    // One step of the running progress phase.
    static void StepProgress();

    ConvertTo_Parametri options_;

private:
    SafeFileWriter* file_ = nullptr;
    bool writeFailed_ = false;
    size_t chunkUnits_ = size_t(1) << 16;
};

// A file path as the quoted address of a style sheet: backslashes become
// slashes, "file:///" goes before a path with a drive colon, and what an
// address cannot carry (blank, '"', '%', '<', '>', '&', controls, non-ASCII)
// is percent-encoded.
CStringW MakeFileUrl(const CStringW& path);

// A name usable as an XML element name or XHTML id: empty gives fallback,
// a character a name cannot hold becomes "_", and a first character that
// cannot start a name gets "_" in front.
CStringW MakeXmlName(const CStringW& name, const CStringW& fallback);

// The character can stand in an XML 1.0 document (lone surrogates are judged
// by the caller).
inline bool IsXmlChar(char16_t c) {
    return c >= 0x20 ? (c != 0xFFFE && c != 0xFFFF) : (c == 0x09 || c == 0x0A || c == 0x0D);
}
