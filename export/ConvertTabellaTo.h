#pragma once
// The base of the table writers. A writer turns one table at a time into text
// and keeps the texts; only at the end does it write its header, the kept
// texts and its footer, so that the header can hold what the tables produced
// (the workbook's cell names, the page's table of contents).
//
// Texts are plain UTF-16 buffers that grow by reserved blocks; the file is
// written as UTF-8 without byte-order mark, with the CR LF line ends the
// writers place themselves.

#include "export/ConvertTo_Parametri.h"

#include <string>
#include <string_view>
#include <vector>

class ODTabDati;
class OrvCartella;
class SafeFileWriter;

using ExportText = std::u16string;

class ConvertTabellaTo {
public:
    explicit ConvertTabellaTo(const ConvertTo_Parametri& options);
    ConvertTabellaTo(const ConvertTabellaTo&) = delete;
    ConvertTabellaTo& operator=(const ConvertTabellaTo&) = delete;
    virtual ~ConvertTabellaTo();

    virtual bool WriteTableColumns(ExportText& out, ODTabDati* table);
    virtual bool WriteHeader(ExportText& out, OrvCartella* document);
    virtual bool WriteFooter(ExportText& out);
    // Appends one table to out; false when the table cannot be written.
    virtual bool WriteTable(ExportText& out, ODTabDati* table);
    // Header, every kept text and footer into out; always true.
    virtual bool ConvertToText(ExportText& out, OrvCartella* document);
    // Header, every kept text and footer into the file; false on the first
    // failed write.
    virtual bool WriteToFile(SafeFileWriter& file, OrvCartella* document);

    void AddTableText(ExportText text);
    const ConvertTo_Parametri& GetOptions() const { return options_; }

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
    // Room for bulk appends: 5,120,000 characters for tables of more than
    // 30000 rows, else 512,000.
    static void ReserveFor(ExportText& out, const ODTabDati* table);
    // Once the first rows of a long range are written, room for the rest as
    // those rows suggest, so that a large text is not copied as it grows.
    static void ReserveForRest(ExportText& out, size_t sizeAtFirstRow, int rowsWritten, int rowsLeft);

protected:
    // One step of the running progress phase.
    static void StepProgress();
    void AppendTableTexts(ExportText& out) const;
    bool WriteTableTexts(SafeFileWriter& file) const;

    ConvertTo_Parametri options_;
    std::vector<ExportText> tableTexts_;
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
