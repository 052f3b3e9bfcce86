/*
 * Implements the shared machinery of the table writers: default writer steps, two drivers that run
 * header, tables, parts and footer either into one text or streamed to a file, and text helpers
 * for numbers, escaping, elements, addresses and names. While WriteToFile runs, file_ points at
 * the file, so FlushChunk and WriteOut hand the buffer over and empty it; ConvertToText sets no
 * file, so its page stays whole in out. writeFailed_ is cleared at the start of each file write
 * and, once set, makes every later WriteOut drop its text and report failure. The reserve helpers
 * size the buffer differently in the two modes.
 */
#include "export/ConvertTabellaTo.h"

#include "core/SafeFileWriter.h"
#include "core/Utf8.h"
#include "document/ODTabDati.h"
#include "services/ProgressIndicator.h"

#include <algorithm>

ConvertTabellaTo::ConvertTabellaTo(const ConvertTo_Parametri& options) : options_(options) {}

ConvertTabellaTo::~ConvertTabellaTo() = default;

// The base steps write nothing and report success, so a writer overrides only the steps its format
// has.
bool ConvertTabellaTo::WriteTableColumns(ExportText&, ODTabDati*) {
    return true;
}

bool ConvertTabellaTo::WriteHeader(ExportText&, OrvCartella*) {
    return true;
}

bool ConvertTabellaTo::WriteFooter(ExportText&) {
    return true;
}

bool ConvertTabellaTo::WriteTable(ExportText&, ODTabDati*) {
    return true;
}

void ConvertTabellaTo::StepProgress() {
    if (ProgressIndicator* indicator = GetProgressIndicator()) indicator->Step(1);
}

// Nothing in the base header depends on the tables, so there is nothing to settle in advance.
void ConvertTabellaTo::PrepareTables(const std::vector<ODTabDati*>&, const std::vector<ExportPart>&) {}

// Builds the whole page in memory: no file is set, so FlushChunk never empties out and the text
// only grows; PrepareTables gets no parts, and the step results are not checked.
void ConvertTabellaTo::ConvertToText(ExportText& out, OrvCartella* document,
                                     const std::vector<ODTabDati*>& tables) {
    out.clear();
    PrepareTables(tables, {});
    WriteHeader(out, document);
    for (ODTabDati* table : tables)
        WriteTable(out, table);
    WriteFooter(out);
}

bool ConvertTabellaTo::WriteToFile(SafeFileWriter& file, OrvCartella* document,
                                   const std::vector<ODTabDati*>& tables,
                                   const std::vector<ExportPart>& parts) {
    // Setting the file first is what turns on streaming in every step below, and each file starts
    // with the failure flag clear.
    file_ = &file;
    writeFailed_ = false;
    // Runs before the header, so the header can already hold what comes from the tables and parts.
    PrepareTables(tables, parts);
    ExportText text;
    WriteHeader(text, document);
    bool written = WriteOut(text);
    for (ODTabDati* table : tables) {
        // After a failed write the rest is not worth making.
        if (!written) break;
        written = WriteTable(text, table) && WriteOut(text);
    }
    for (const ExportPart& part : parts) {
        if (!written) break;
        // Each part appends to the same buffer, which may stream its earlier text out as it goes;
        // what remains is written after it.
        written = part(*this, text) && WriteOut(text);
    }
    // The footer is written only when everything before it went out; only the write's result is
    // checked, not the footer's own.
    if (written) {
        WriteFooter(text);
        written = WriteOut(text);
    }
    // Cleared again so that a later ConvertToText on this writer builds in memory.
    file_ = nullptr;
    return written;
}

bool ConvertTabellaTo::WriteOut(ExportText& out) {
    // Without a file nothing is written and out is kept; only the earlier failure state is
    // reported.
    if (!file_) return !writeFailed_;
    // After one failed write no more text reaches the file, but the buffer is still emptied below
    // so that it does not keep growing.
    if (!writeFailed_ && !file_->WriteText(out)) writeFailed_ = true;
    out.clear();
    return !writeFailed_;
}

// Builds the digits backwards from the end of a 24-unit array, enough for the 19 digits and the
// sign of any long long.
void ConvertTabellaTo::AppendInt(ExportText& out, long long value) {
    char16_t digits[24];
    char16_t* end = digits + 24;
    char16_t* p = end;
    // The magnitude is taken in unsigned arithmetic so the most negative value works: for
    // -9223372036854775808, 0 minus 2^63 as unsigned is 2^63, which no signed negation could give.
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value) : value;
    // The do loop writes a single '0' for zero; -305 gives '5', '0', '3' and then '-', which read
    // forwards is "-305".
    do {
        *--p = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) *--p = u'-';
    out.append(p, size_t(end - p));
}

namespace {

// Written as it stands: no markup character, no control, no surrogate half
// and no U+FFFE/U+FFFF.
inline bool IsPlainChar(char16_t c) {
    // Controls below space, TAB, LF and CR included, leave the fast path so that AppendEscaped
    // decides on them; above ASCII only surrogates and the two noncharacters do.
    if (c < 0x20) return false;
    if (c < 0x80) return c != u'"' && c != u'&' && c != u'\'' && c != u'<' && c != u'>';
    return c < 0xD800 || (c >= 0xE000 && c < 0xFFFE);
}

} // namespace

void ConvertTabellaTo::AppendEscaped(ExportText& out, std::u16string_view text,
                                     std::u16string_view apostrophe) {
    const size_t n = text.size();
    const char16_t* const data = text.data();
    size_t i = 0;
    while (i < n) {
        // Runs of plain characters, the common case, go in one piece.
        const size_t start = i;
        while (i < n && IsPlainChar(data[i]))
            ++i;
        // For "a<b" this appends "a", then the switch below writes "&lt;", and "b" goes in the
        // next run.
        if (i > start) out.append(data + start, i - start);
        if (i == n) break;
        const char16_t c = data[i];
        switch (c) {
        case u'"':
            out.append(u"&quot;", 6);
            ++i;
            continue;
        case u'&':
            out.append(u"&amp;", 5);
            ++i;
            continue;
        case u'\'':
            out.append(apostrophe);
            ++i;
            continue;
        case u'<':
            out.append(u"&lt;", 4);
            ++i;
            continue;
        case u'>':
            out.append(u"&gt;", 4);
            ++i;
            continue;
        default:
            break;
        }
        // A high surrogate keeps the low one after it. A low surrogate that reaches the test below
        // had no high one before it and is dropped, as are controls other than TAB, LF and CR and
        // U+FFFE/U+FFFF.
        if (c >= 0xD800 && c <= 0xDBFF) {
            // A pair is kept whole; a lone half is dropped.
            if (i + 1 < n && data[i + 1] >= 0xDC00 && data[i + 1] <= 0xDFFF) {
                out += c;
                out += data[i + 1];
                i += 2;
            } else {
                ++i;
            }
            continue;
        }
        // TAB, LF and CR stay; every other character XML cannot carry goes.
        if (!(c >= 0xDC00 && c <= 0xDFFF) && IsXmlChar(c)) out += c;
        ++i;
    }
}

void ConvertTabellaTo::AppendElement(ExportText& out, std::u16string_view name, std::u16string_view value,
                                     bool writeEmpty) {
    using namespace std::string_view_literals;
    // An empty value gives "<name/>" only with writeEmpty, so an element that must be present
    // still appears.
    if (name.empty() || (value.empty() && !writeEmpty)) return;
    out += u'<';
    out += name;
    if (value.empty()) {
        out += u"/>\r\n"sv;
        return;
    }
    out += u'>';
    AppendEscaped(out, value);
    out += u"</"sv;
    out += name;
    out += u">\r\n"sv;
}

void ConvertTabellaTo::AppendIntElement(ExportText& out, std::u16string_view name, long long value,
                                        bool zeroAsDigit) {
    // The digit text is never empty, so past the zero check the element is always written.
    if (value == 0 && !zeroAsDigit) return;
    ExportText digits;
    AppendInt(digits, value);
    AppendElement(out, name, digits, false);
}

void ConvertTabellaTo::AppendStartTag(ExportText& out, std::u16string_view name) {
    using namespace std::string_view_literals;
    out += u'<';
    out += name;
    out += u">\r\n"sv;
}

void ConvertTabellaTo::AppendEmptyTag(ExportText& out, std::u16string_view name) {
    using namespace std::string_view_literals;
    out += u'<';
    out += name;
    out += u"/>\r\n"sv;
}

void ConvertTabellaTo::AppendEndTag(ExportText& out, std::u16string_view name) {
    using namespace std::string_view_literals;
    out += u"</"sv;
    out += name;
    out += u">\r\n"sv;
}

// While streaming the buffer needs room only for one chunk plus the row that takes it past the
// limit, since FlushChunk runs between rows: 65536 + 32768 = 98304 units by default.
void ConvertTabellaTo::ReserveFor(ExportText& out, const ODTabDati* table) const {
    if (file_) {
        // A row or two past a full chunk before it is written.
        if (out.capacity() < chunkUnits_ + chunkUnits_ / 2) out.reserve(chunkUnits_ + chunkUnits_ / 2);
        return;
    }
    // With 1,000,000 units used of a 1,100,000 capacity, 100,000 are free, which is under 128,000,
    // so the capacity becomes max(1,512,000, 1,650,000) = 1,650,000.
    const size_t extra = (table && table->GetRowCount() > 30000) ? 5120000 : 512000;
    // Grows by half at least, so that a long text is not copied again for
    // every block.
    if (out.capacity() - out.size() < extra / 4)
        out.reserve(std::max(out.size() + extra, out.capacity() / 2 * 3));
}

void ConvertTabellaTo::ReserveForRest(ExportText& out, size_t sizeAtFirstRow, int rowsWritten,
                                      int rowsLeft) const {
    // Nothing is estimated while streaming, when there are no sample rows or no rows left, or when
    // the sample produced no text.
    if (file_ || rowsWritten <= 0 || rowsLeft <= 0 || out.size() <= sizeAtFirstRow) return;
    // The sample's average row, with 5% and 4096 units to spare: 6400 units over 64 rows is 100 a
    // row, so 1000 rows left on a 7400-unit text ask for 7400 + 105000 + 4096 = 116496.
    const double perRow = double(out.size() - sizeAtFirstRow) / rowsWritten;
    const double wanted = double(out.size()) + perRow * rowsLeft * 1.05 + 4096;
    // Reserved only when the estimate fits the string and exceeds the current capacity, so a
    // smaller estimate never shrinks it.
    if (wanted < double(out.max_size()) && wanted > double(out.capacity())) out.reserve(size_t(wanted));
}

CStringW MakeFileUrl(const CStringW& path) {
    CStringW text = path;
    text.ReplaceChar(u'\\', u'/');
    if (text.ContainsChar(u':') && !text.ContainsText(u"://")) text = CStringW(u"file:///") + text;
    std::u16string out = u"\"";
    static const char16_t kHex[] = u"0123456789ABCDEF";
    const std::string utf8 = TextToUtf8(text);
    // Encoding goes over the UTF-8 bytes, so a non-ASCII character gives one %XX for each of its
    // bytes; the blank in the example gives "%20", and the result is wrapped in double quotes.
    for (const char b : utf8) {
        const unsigned char c = static_cast<unsigned char>(b);
        if (c <= 0x20 || c >= 0x7F || c == '"' || c == '%' || c == '<' || c == '>' || c == '&') {
            out += u'%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += char16_t(c);
        }
    }
    out += u'"';
    CStringW result;
    result.SetText(out.data(), unsigned(out.size()));
    return result;
}

namespace {

// The name characters of XML 1.0 (fifth edition) within the basic plane;
// ':' is left out so that no name reads as a namespace prefix.
bool IsNameStartChar(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || c == 0x200C || c == 0x200D || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD);
}

bool IsNameChar(char16_t c) {
    return IsNameStartChar(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || c == 0x203F || c == 0x2040;
}

} // namespace

CStringW MakeXmlName(const CStringW& name, const CStringW& fallback) {
    const std::u16string_view units = name.Units();
    if (units.empty()) return fallback;
    std::u16string out;
    out.reserve(units.size() + 1);
    // A character that may continue a name but not start it (a digit, '-', '.', U+00B7 or a
    // combining mark) gets "_" in front and is kept: "1a" becomes "_1a".
    if (!IsNameStartChar(units[0]) && IsNameChar(units[0])) out += u'_';
    // Every other character that cannot stand in a name, each half of a surrogate pair included,
    // becomes one "_": "a b" gives "a_b".
    for (const char16_t c : units)
        out += (IsNameChar(c) ? c : u'_');
    // Ensures that the result's first character is one that can start a name.
    if (!IsNameStartChar(out[0])) out[0] = u'_';
    CStringW result;
    result.SetText(out.data(), unsigned(out.size()));
    return result;
}
