#include "import/Mt940Reader.h"

#include "core/AmountDecimal.h"
#include "core/CharClass.h"
#include "core/ContCampo.h"
#include "core/DateUtils.h"
#include "core/ListaContCampo.h"

#include <string_view>
#include <vector>

namespace {

using View = std::u16string_view;

constexpr size_t kMaxAmountLength = 15;

// Line ends CR, LF, CR LF and LF CR; a last line without its end counts.
std::vector<View> SplitLines(View text) {
    std::vector<View> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i];
        if (ch != u'\r' && ch != u'\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (i + 1 < text.size() && (text[i + 1] == u'\r' || text[i + 1] == u'\n') && text[i + 1] != ch) ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

bool StartsWith(View line, View tag) {
    return line.substr(0, tag.size()) == tag;
}

bool IsAsciiDigit(char16_t ch) {
    return ch >= u'0' && ch <= u'9';
}

// Takes up to count characters from the front of rest.
View Take(View& rest, size_t count) {
    const View taken = rest.substr(0, count);
    rest.remove_prefix(taken.size());
    return taken;
}

// The number of exactly two ASCII digits; -1 otherwise.
int TwoDigits(View text) {
    if (text.size() != 2 || !IsAsciiDigit(text[0]) || !IsAsciiDigit(text[1])) return -1;
    return (text[0] - u'0') * 10 + (text[1] - u'0');
}

CStringW ToText(View view) {
    CStringW text;
    text.SetText(view.data(), unsigned(view.size()));
    return text;
}

// Where the row's text ends: an empty line, a tag, a block's end or start.
bool EndsText(View line) {
    return line.empty() || line[0] == u':' || StartsWith(line, u"-}") || line[0] == u'{';
}

// A tag line that closes the pending row: any but the information tags.
bool ClosesRow(View line) {
    if (StartsWith(line, u":86:") || StartsWith(line, u":NS:")) return false;
    return (!line.empty() && line[0] == u':') || StartsWith(line, u"-}") || StartsWith(line, u"{");
}

struct Pending {
    bool open = false;
    // A statement line that cannot be imported: its information lines go with it.
    bool leftOut = false;
    // The statement line's line in the text, from 1.
    int line = 0;
    CStringW date;
    CStringW description;
    CStringW income;
    CStringW expenses;
};

void AddRow(Pending& row, ListaContCampo& fields, std::vector<int>* rowLines) {
    if (!row.open || row.leftOut) {
        row = Pending();
        return;
    }
    if (rowLines) rowLines->push_back(row.line);
    ContCampo bag;
    bag.SetText(Mt940Reader::kDate, row.date);
    bag.SetText(Mt940Reader::kDescription, row.description);
    bag.SetText(Mt940Reader::kIncome, row.income);
    bag.SetText(Mt940Reader::kExpenses, row.expenses);
    fields.Add(bag);
    row = Pending();
}

// The bank books on the entry date; its year is the value date's, except
// across the turn of the year.
CStringW StatementDate(View& rest) {
    const int year = TwoDigits(Take(rest, 2));
    const int valueMonth = TwoDigits(Take(rest, 2));
    int day = TwoDigits(Take(rest, 2));
    int month = valueMonth;
    int fullYear = year < 0 ? -1 : ExpandTwoDigitYear(year);
    if (!rest.empty() && IsAsciiDigit(rest[0])) {
        month = TwoDigits(Take(rest, 2));
        day = TwoDigits(Take(rest, 2));
        if (month != valueMonth && fullYear >= 0) {
            if (valueMonth == 1 && month == 12)
                --fullYear;
            else if (valueMonth == 12 && month == 1)
                ++fullYear;
        }
    }
    if (fullYear < 0 || month < 0 || day < 0) return CStringW();
    return MakeDate(fullYear, month, day);
}

// The row of a statement line; false with the fault when it cannot be one.
bool ReadStatementLine(View rest, Pending& row, Mt940Reader::Fault& fault) {
    row.open = true;
    row.date = StatementDate(rest);
    if (!row.date.HasText()) {
        fault = Mt940Reader::Fault::kImpossibleDate;
        return false;
    }
    bool reversal = false;
    if (!rest.empty() && rest[0] == u'R') {
        reversal = true;
        rest.remove_prefix(1);
    }
    const View mark = Take(rest, 1);
    if (!rest.empty() && !IsAsciiDigit(rest[0])) rest.remove_prefix(1);
    size_t length = 0, commas = 0;
    while (length < rest.size() && (IsAsciiDigit(rest[length]) || rest[length] == u',')) {
        if (rest[length] == u',') ++commas;
        ++length;
    }
    // The transaction type always follows the amount: a line that ends with
    // its amount was cut, and what it holds may be only the amount's start.
    // An amount has at most one decimal comma and 15 characters.
    if (length == commas || commas > 1 || length > kMaxAmountLength || length == rest.size()) {
        fault = Mt940Reader::Fault::kAmountCutShort;
        return false;
    }
    CStringW amount = ToText(rest.substr(0, length));
    amount.ReplaceChar(u',', u'.');
    const bool debit = mark == (reversal ? View(u"C") : View(u"D"));
    if (debit) {
        row.expenses = amount;
    } else {
        AmountDecimal value;
        value.SetText(amount);
        RoundDecimalToText(value, row.income, 2, 1, false);
    }
    return true;
}

// The information text and its continuation lines; index moves to the last
// line taken.
CStringW ReadInformation(const std::vector<View>& lines, size_t& index) {
    const bool structured = StartsWith(lines[index], u":NS:");
    View first = lines[index].substr(4);
    if (structured) first.remove_prefix(std::min<size_t>(2, first.size()));
    std::u16string text(first);
    while (index + 1 < lines.size() && !EndsText(lines[index + 1])) {
        View line = lines[++index];
        if (!text.empty() && text.back() != u' ') text += u' ';
        if (structured) {
            const int code = TwoDigits(line.substr(0, 2));
            line.remove_prefix(std::min<size_t>(2, line.size()));
            const bool append = (code >= 0 && code <= 14) || (code < 0) || (code == 17 && text.empty());
            if (!append) continue;
        }
        text += line;
    }
    CStringW description = Mt940Reader::TitleCase(ToText(text));
    description.TrimChar(u' ');
    return description;
}

} // namespace

ContCampo Mt940Reader::MakeIncomeExpenseHeader() {
    ContCampo header;
    header.SetText(kDate, CStringW(u"Date"));
    header.SetText(kDescription, CStringW(u"Description"));
    header.SetText(kIncome, CStringW(u"Income"));
    header.SetText(kExpenses, CStringW(u"Expenses"));
    return header;
}

CStringW Mt940Reader::TitleCase(const CStringW& text) {
    std::u16string out(text.Units());
    bool afterLetter = false;
    for (char16_t& ch : out) {
        const bool letter = IsLetterW(ch);
        ch = letter && !afterLetter ? ToUpperW(ch) : ToLowerW(ch);
        afterLetter = letter;
    }
    return ToText(out);
}

int Mt940Reader::Read(const CStringW& text, ListaContCampo& fields, std::vector<LeftOut>* leftOut,
                      std::vector<int>* rowLines) {
    fields.RemoveAll();
    fields.Add(MakeIncomeExpenseHeader());
    if (leftOut) leftOut->clear();
    if (rowLines) rowLines->clear();
    const std::vector<View> lines = SplitLines(text.Units());
    Pending row;
    int statementLines = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const View line = lines[i];
        if (StartsWith(line, u":61:")) {
            AddRow(row, fields, rowLines);
            row.line = int(i) + 1;
            Fault fault = Fault::kImpossibleDate;
            if (!ReadStatementLine(line.substr(4), row, fault)) {
                row.leftOut = true;
                if (leftOut) leftOut->push_back(LeftOut{int(i) + 1, fault, ToText(line)});
            }
            ++statementLines;
        } else if (StartsWith(line, u":86:") || StartsWith(line, u":NS:")) {
            // Information without its statement line belongs to no row.
            if (!row.open) continue;
            row.description = ReadInformation(lines, i);
        } else if (ClosesRow(line)) {
            AddRow(row, fields, rowLines);
        }
    }
    AddRow(row, fields, rowLines);
    return statementLines;
}
