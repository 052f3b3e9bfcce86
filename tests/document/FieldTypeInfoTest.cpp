#include "document/FieldTypeInfo.h"

#include "core/AmountDecimal.h"
#include "core/DateUtils.h"
#include "core/LocaleInfo.h"
#include "core/Utf8.h"
#include "platform/LocaleSource.h"
#include "platform/TextSource.h"

#include "tests/support/ScopedLocale.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

std::string S(const CStringW& text) {
    return TextToUtf8(text);
}

CStringW W(const char* utf8) {
    return Utf8ToText(utf8);
}

FieldTypeInfo Type(int kind, int decimals = 0, const char* minValue = "", const char* maxValue = "") {
    FieldTypeInfo type(kind);
    type.Decimals = decimals;
    type.SetMinValue(W(minValue));
    type.SetMaxValue(W(maxValue));
    return type;
}

// The user's separators and date pattern for one test.
LocaleValues Values(const char16_t* decimal, const char16_t* thousands, const char16_t* datePattern) {
    LocaleValues values;
    values.decimalSeparator = decimal;
    values.thousandsSeparator = thousands;
    values.shortDatePattern = datePattern;
    return values;
}

// Text 3450 for the true/false columns, whatever the English module holds yet.
class ScopedTexts {
public:
    ScopedTexts() : texts_({{3450, u"Yes"}}) { previous_ = InstallTextSource(&texts_); }
    ~ScopedTexts() { InstallTextSource(previous_); }

private:
    MapTextSource texts_;
    const TextSource* previous_ = nullptr;
};

} // namespace

TEST(FieldTypeInfo, DefaultsByType) {
    const FieldTypeInfo plain;
    EXPECT_EQ(plain.Type, FieldTypeInfo::kString);
    EXPECT_EQ(plain.MaxLength, 256);
    EXPECT_EQ(plain.MinLength, 0);
    EXPECT_EQ(plain.Decimals, 0);
    EXPECT_EQ(plain.RoundingType, 1);
    EXPECT_FALSE(plain.UpperCase);
    EXPECT_EQ(FieldTypeInfo(FieldTypeInfo::kBool).MaxLength, 5);
    EXPECT_EQ(FieldTypeInfo(FieldTypeInfo::kAmount).MaxLength, 256);
    const AmountFormat format = Type(FieldTypeInfo::kAmount, 2).GetAmountFormat();
    EXPECT_EQ(format.decimals, 2);
    EXPECT_EQ(format.roundingType, 1);
}

TEST(FieldTypeInfo, ValidateGivesCodeAndStoredForm) {
    const std::string digits25 = "1234567890123456789012345";
    // clang-format off
    struct Case {
        FieldTypeInfo type;
        std::string input;
        int code;
        std::string stored;
    } cases[] = {
        {Type(FieldTypeInfo::kAmount, 2), "1234.567", 0, "1234.57"},
        {Type(FieldTypeInfo::kAmount, 2), "-1234.565", 0, "-1234.57"},
        {Type(FieldTypeInfo::kNumber, 2), "0.00", 0, ""},
        {Type(FieldTypeInfo::kNumber, 2), "0.001", 0, ""},
        // What the number reader cannot read is no number, not an empty cell.
        {Type(FieldTypeInfo::kNumber, 2), "abc", 8, "abc"},
        {Type(FieldTypeInfo::kAmount, 2), "12abc", 8, "12abc"},
        {Type(FieldTypeInfo::kNumber, 0, "0"), "-5", 5, "-5"},
        {Type(FieldTypeInfo::kNumber, 0, "", "100"), "101", 6, "101"},
        {Type(FieldTypeInfo::kNumber, 0, "", "100"), "100", 0, "100"},
        {Type(FieldTypeInfo::kNumber, 0, "10", "20"), "15.4", 0, "15"},
        // Written forms of 27 characters pass with decimals, 28 do not; without
        // decimals 28 pass; a negative value may be one longer.
        {Type(FieldTypeInfo::kNumber, 2), digits25.substr(1), 0, digits25.substr(1) + ".00"},
        {Type(FieldTypeInfo::kNumber, 2), digits25, 6, digits25},
        {Type(FieldTypeInfo::kNumber, 0), digits25 + "678", 0, digits25 + "678"},
        {Type(FieldTypeInfo::kNumber, 0), digits25 + "6789", 6, digits25 + "6789"},
        {Type(FieldTypeInfo::kNumber, 2), "-" + digits25.substr(1), 0, "-" + digits25.substr(1) + ".00"},
        {Type(FieldTypeInfo::kNumber, 2), "-" + digits25, 5, "-" + digits25},
        // Too large to write at all: refused, never stored as an empty cell.
        {Type(FieldTypeInfo::kAmount, 2), "1" + std::string(40, '0'), 6, "1" + std::string(40, '0')},
        {Type(FieldTypeInfo::kAmount, 2), "-1" + std::string(40, '0'), 5, "-1" + std::string(40, '0')},
        // The decimal reader's other forms are no amount.
        {Type(FieldTypeInfo::kAmount, 2), "1E+40", 8, "1E+40"},
        {Type(FieldTypeInfo::kAmount, 2), "1e2", 8, "1e2"},
        {Type(FieldTypeInfo::kAmount, 2), "Infinity", 8, "Infinity"},
        {Type(FieldTypeInfo::kAmount, 2), "-", 8, "-"},
        {Type(FieldTypeInfo::kAmount, 2), "+5", 0, "5.00"},
        {Type(FieldTypeInfo::kAmount, 2), ".5", 0, "0.50"},
        {Type(FieldTypeInfo::kDate), "20240229", 0, "20240229"},
        {Type(FieldTypeInfo::kDate), "20230229", 7, "20230229"},
        {Type(FieldTypeInfo::kDate), "00000000", 0, ""},
        // Only the 8-digit form is stored: short texts are not read past
        // their end, and a 3-digit year is not taken from the padding.
        {Type(FieldTypeInfo::kDate), "1", 7, "1"},
        {Type(FieldTypeInfo::kDate), "12", 7, "12"},
        {Type(FieldTypeInfo::kDate), "803", 7, "803"},
        {Type(FieldTypeInfo::kDate), "2010101", 7, "2010101"},
        {Type(FieldTypeInfo::kDate), "240229", 7, "240229"},
        {Type(FieldTypeInfo::kDate), "202402291", 7, "202402291"},
        {Type(FieldTypeInfo::kTime), "240000000", 0, "240000000"},
        {Type(FieldTypeInfo::kTime), "240000001", 9, "240000001"},
        {Type(FieldTypeInfo::kTime), "235960000", 9, "235960000"},
        {Type(FieldTypeInfo::kTime), "236000000", 9, "236000000"},
        {Type(FieldTypeInfo::kTime), "235959999", 0, "235959999"},
        {Type(FieldTypeInfo::kTime), "000000000", 0, ""},
        // Not the nine-digit stored form: refused, not read past its end.
        {Type(FieldTypeInfo::kTime), "1230", 9, "1230"},
        {Type(FieldTypeInfo::kTime), "12:30:00.000", 9, "12:30:00.000"},
        {Type(FieldTypeInfo::kBool), "10", 0, "1"},
        {Type(FieldTypeInfo::kBool), " 01", 0, "1"},
        {Type(FieldTypeInfo::kBool), "00", 0, ""},
        {Type(FieldTypeInfo::kBool), "0 ", 0, ""},
        {Type(FieldTypeInfo::kBool), "x", 0, "1"},
        {Type(FieldTypeInfo::kString, 0, "M"), "Apple", 5, "Apple"},
        {Type(FieldTypeInfo::kString, 0, "", "M"), "Zebra", 6, "Zebra"},
        {Type(FieldTypeInfo::kString, 0, "", "M"), "M", 0, "M"},
        {Type(7), "x", 1, "x"},
        {Type(FieldTypeInfo::kAmount, 2), "", 0, ""},
    };
    // clang-format on
    for (Case& c : cases) {
        CStringW text = W(c.input.c_str());
        EXPECT_EQ(c.type.Validate(text), c.code) << c.input << " type " << c.type.Type;
        EXPECT_EQ(S(text), c.stored) << c.input << " type " << c.type.Type;
    }
}

TEST(FieldTypeInfo, ValidateStringLengthCaseAndLimits) {
    FieldTypeInfo type;
    type.MaxLength = 5;
    type.UpperCase = true;
    CStringW text = W("abcdefgh");
    EXPECT_EQ(type.Validate(text), 0);
    EXPECT_EQ(S(text), "ABCDE");

    // Cut before the limit test: the cut text is what is compared.
    type.SetMaxValue(W("ABCDD"));
    text = W("abcdefgh");
    EXPECT_EQ(type.Validate(text), 6);

    // A text shorter than MinLength is accepted as it is, unchecked.
    type.MinLength = 4;
    text = W("abc");
    EXPECT_EQ(type.Validate(text), 0);
    EXPECT_EQ(S(text), "abc");

    FieldTypeInfo unlimited;
    unlimited.MaxLength = 0;
    CStringW longText = W(std::string(300000, 'x').c_str());
    EXPECT_EQ(unlimited.Validate(longText), 0);
    EXPECT_EQ(longText.GetLength(), 300000u);

    // A damaged MaxLength limits like 0 instead of cutting at a huge unsigned value.
    FieldTypeInfo damaged;
    damaged.MaxLength = -3;
    text = W("abcdef");
    EXPECT_EQ(damaged.Validate(text), 0);
    EXPECT_EQ(S(text), "abcdef");
}

TEST(FieldTypeInfo, ValidationMessages) {
    const struct {
        int code;
        int message;
    } cases[] = {{1, 3027}, {2, 3028}, {3, 3029}, {4, 3010},  {5, 3023},  {6, 3022},
                 {7, 3024}, {8, 3026}, {9, 3025}, {10, 3030}, {11, 3010}, {-1, 3010}};
    for (const auto& c : cases)
        EXPECT_EQ(ValidationMessageId(c.code), c.message) << c.code;
}

TEST(FieldTypeInfo, ParseInputTurnsTypedTextIntoStoredForm) {
    const ScopedLocale locale(Values(u".", u"'", u"dd.mm.yy"));
    // clang-format off
    struct Case {
        int type;
        std::string typed;
        bool result;
        std::string stored;
    } cases[] = {
        {FieldTypeInfo::kNumber, "2m", true, "2000"},
        {FieldTypeInfo::kAmount, "1mm", true, "1000000"},
        {FieldTypeInfo::kAmount, "1'234.50", true, "1234.50"},
        {FieldTypeInfo::kAmount, "=A1+3", true, "=A1+3"},
        {FieldTypeInfo::kString, "a\tb\nc", true, "abc"},
        {FieldTypeInfo::kString, "=\tkept", true, "=\tkept"},
        {FieldTypeInfo::kDate, "1.3.2024", true, "20240301"},
        {FieldTypeInfo::kDate, "01.03.24", true, "20240301"},
        // No date: left as typed, for the check to refuse with these words.
        {FieldTypeInfo::kDate, "1.1.20245", false, "1.1.20245"},
        {FieldTypeInfo::kDate, "123.1.2024", false, "123.1.2024"},
        {FieldTypeInfo::kDate, "32.1.2024", false, "32.1.2024"},
        {FieldTypeInfo::kDate, "1020", false, "1020"},
        {FieldTypeInfo::kTime, "8:30", true, "083000000"},
        {FieldTypeInfo::kTime, "23:59:59.5", true, "235959005"},
        {FieldTypeInfo::kBool, "x0", true, "x0"},
        {9, "abc", false, "abc"},
        {FieldTypeInfo::kNumber, "", true, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        CStringW text = W(c.typed.c_str());
        EXPECT_EQ(FieldTypeInfo(c.type).ParseInput(text), c.result) << c.typed;
        EXPECT_EQ(S(text), c.stored) << c.typed;
    }
}

TEST(FieldTypeInfo, ParseInputReadsTheUsersSeparators) {
    const ScopedLocale locale(Values(u",", u".", u"dd.mm.yyyy"));
    const FieldTypeInfo amount(FieldTypeInfo::kAmount);
    CStringW text = W("1.234,5");
    EXPECT_TRUE(amount.ParseInput(text));
    EXPECT_EQ(S(text), "1234.5");
}

// Each 'm' that ends a typed number multiplies the number before it by a
// thousand, exactly; an 'm' anywhere else, or an exponent, makes the text no
// number: ParseInput leaves it as typed and the check refuses it.
TEST(FieldTypeInfo, ParseInputMultipliesByAThousandPerEndingM) {
    struct Case {
        const char* typed;
        const char* parsed; // nullptr: false, the text as typed
        const char* stored; // after Validate with 2 decimals; nullptr: refused
    };
    const auto check = [](const Case& c) {
        const FieldTypeInfo amount = Type(FieldTypeInfo::kAmount, 2);
        CStringW text = W(c.typed);
        EXPECT_EQ(amount.ParseInput(text), c.parsed != nullptr) << c.typed;
        EXPECT_EQ(S(text), c.parsed ? c.parsed : c.typed) << c.typed;
        // A number read is refused only as too large; a text left as typed as no number.
        const int code = c.stored ? kValidOk : c.parsed ? kValidAboveMaximum : kValidNotNumeric;
        EXPECT_EQ(amount.Validate(text), code) << c.typed;
        if (c.stored) {
            EXPECT_EQ(S(text), c.stored) << c.typed;
        }
    };
    {
        const ScopedLocale locale(Values(u".", u"'", u"dd.mm.yy"));
        // clang-format off
        const Case cases[] = {
            {"1.5m", "1500", "1500.00"},
            {"2m", "2000", "2000.00"},
            {"1mm", "1000000", "1000000.00"},
            {"1.5mm", "1500000", "1500000.00"},
            {"-1.5m", "-1500", "-1500.00"},
            {"+1.5m", "1500", "1500.00"},
            {"1'234.5m", "1234500", "1234500.00"},
            {"0.00125m", "1.25", "1.25"},
            {"1.23456789m", "1234.56789", "1234.57"},
            {" 3m ", "3000", "3000.00"},
            {"12,5m", "12500", "12500.00"},
            {"0m", "0", ""},
            {"1mmmmmmm", "1000000000000000000000", "1000000000000000000000.00"},
            // More than the column holds: refused as too large, not cut.
            {"1mmmmmmmm", "1000000000000000000000000", nullptr},
            // Not a number with thousands.
            {"m5", nullptr, nullptr},
            {"1m5", nullptr, nullptr},
            {"1m.5", nullptr, nullptr},
            {"m", nullptr, nullptr},
            {"-m", nullptr, nullptr},
            {"1.m", nullptr, nullptr},
            {"1 m", nullptr, nullptr},
            {"2m EUR", nullptr, nullptr},
            {"12 EURm", nullptr, nullptr},
            {"1M", nullptr, nullptr},
            {"1mmmmmmmmmmmm", nullptr, nullptr},
            // Exponents are the decimal reader's form, never the user's.
            {"1e5", nullptr, nullptr},
            {"1E5", nullptr, nullptr},
            {"2.5e-3", nullptr, nullptr},
            {"1e5m", nullptr, nullptr},
            {"Inf", nullptr, nullptr},
            {"NaN", nullptr, nullptr},
        };
        // clang-format on
        for (const Case& c : cases)
            check(c);
    }
    {
        const ScopedLocale locale(Values(u",", u".", u"dd.mm.yyyy"));
        // clang-format off
        const Case cases[] = {
            {"1,5m", "1500", "1500.00"},
            {"3,5m", "3500", "3500.00"},
            {"1.234,5m", "1234500", "1234500.00"},
            {"-0,5mm", "-500000", "-500000.00"},
            {"1,5m5", nullptr, nullptr},
            {"1e5", nullptr, nullptr},
        };
        // clang-format on
        for (const Case& c : cases)
            check(c);
    }
}

// Typed amounts go through ParseInput and Validate as the grid's cell does:
// a text that is no number whole is refused with code 8 in the user's words;
// the forms a user types are stored as the number meant.
TEST(FieldTypeInfo, TypedAmountsAreReadWholeOrRefused) {
    struct Case {
        const char* typed;
        int code;
        const char* stored; // with code 8: the text as typed
    };
    const auto check = [](const Case& c) {
        const FieldTypeInfo amount = Type(FieldTypeInfo::kAmount, 2);
        CStringW text = W(c.typed);
        amount.ParseInput(text);
        EXPECT_EQ(amount.Validate(text), c.code) << c.typed;
        EXPECT_EQ(S(text), c.stored) << c.typed;
    };
    {
        const ScopedLocale locale(Values(u".", u"'", u"dd.mm.yy"));
        // clang-format off
        const Case cases[] = {
            {"12abc", 8, "12abc"},
            {"abc", 8, "abc"},
            {"1,234.50", 8, "1,234.50"},
            {"1 000", 8, "1 000"},
            {"12 500", 8, "12 500"},
            {"12.50.3", 8, "12.50.3"},
            {"$12", 8, "$12"},
            {"12.50 CHF 3", 8, "12.50 CHF 3"},
            {"=A1+3", 8, "=A1+3"},
            {"2m", 0, "2000.00"},
            {"1mm", 0, "1000000.00"},
            {"1'234.50", 0, "1234.50"},
            {"-7.5", 0, "-7.50"},
            {"+7.5", 0, "7.50"},
            {"12.50 CHF", 0, "12.50"},
            {" 12 ", 0, "12.00"},
            {"12,5", 0, "12.50"},
            {"0", 0, ""},
            // The decimal reader's exponent is no form a user types.
            {"1e5", 8, "1e5"},
            {"1.5m", 0, "1500.00"},
            {"", 0, ""},
        };
        // clang-format on
        for (const Case& c : cases)
            check(c);
    }
    {
        const ScopedLocale locale(Values(u",", u".", u"dd.mm.yyyy"));
        // clang-format off
        const Case cases[] = {
            {"1.234,5", 0, "1234.50"},
            {"1,234.50", 8, "1,234.50"},
            {"12,50 EUR", 0, "12.50"},
        };
        // clang-format on
        for (const Case& c : cases)
            check(c);
    }
}

// Date texts of the text format: the forms other programs write are read,
// anything the reader would have to drop to read a date stays as it came and
// is refused; the digits are never cut or taken from among other marks.
TEST(FieldTypeInfo, ImportedDatesAreReadWholeOrLeftAsTheyCame) {
    const FieldTypeInfo date(FieldTypeInfo::kDate);
    const char* refused[] = {
        "202401055",
        "20240105.5",
        "-20240105",
        "+20240105",
        "=20240105",
        "'20240105",
        "2024..01..05",
        "2024 01 05",
        "2024\u221201\u221205", // minus sign
        "2024\u201001\u201005", // the dashes from hyphen to horizontal bar
        "2024\u201101\u201105",
        "2024\u201201\u201205",
        "2024\u201301\u201305",
        "2024\u201401\u201405",
        "2024\u201501\u201505",
        "2024-01\u200B-05",    // zero-width space
        "2024\u200F-01-05",    // right-to-left mark
        "2024-01-05 10:00:00", // the import reads it, naming the time it leaves out
        // A mark after the last digit, as if a part had been cut off.
        "2024.01.05.",
        "2024-01-05-",
        "05.01.2024/",
        "2024. 01. 05.",
        "2024. 01. 05. ",
    };
    for (const char* text : refused) {
        CStringW value = W(text);
        EXPECT_TRUE(date.NormalizeImportedText(value)) << text;
        EXPECT_EQ(S(value), text) << "left as it came";
        EXPECT_EQ(date.Validate(value), kValidBadDate) << text;
    }
    const struct {
        const char* text;
        const char* stored;
    } read[] = {
        {"20240105", "20240105"},   {"2024-01-05", "20240105"},   {"2024/01/05", "20240105"},
        {"2024.01.05", "20240105"}, {"2024. 01. 05", "20240105"},
    };
    for (const auto& c : read) {
        CStringW value = W(c.text);
        EXPECT_TRUE(date.NormalizeImportedText(value)) << c.text;
        EXPECT_EQ(S(value), c.stored) << c.text;
    }
}

// Display, edit and ISO texts of every type under two sets of user separators.
TEST(FieldTypeInfo, OutputTextsOfEveryType) {
    const ScopedTexts texts;
    // clang-format off
    struct Case {
        int type;
        int decimals;
        std::string stored;
        std::string format;
        // '.' locale, then ',' locale
        std::string displayPoint, displayComma;
        std::string editPoint, editComma;
        std::string iso;
        bool displayResult, isoResult;
    } cases[] = {
        {FieldTypeInfo::kAmount, 2, "1234567.5", "", "1'234'567.5", "1.234.567,5", "1234567.5", "1234567,5",
         "1234567.5", true, true},
        {FieldTypeInfo::kAmount, 2, "-1234.5", "#.00 CHF", "-1'234.50 CHF", "-1.234,50 CHF", "-1234.5", "-1234,5",
         "-1234.5", true, true},
        {FieldTypeInfo::kNumber, 0, "1234.5", "", "1234.5", "1234,5", "1234.5", "1234,5", "1234.5", true, true},
        {FieldTypeInfo::kNumber, 0, "1234.567", "0.00", "1234.57", "1234,57", "1234.567", "1234,567", "1234.567",
         true, true},
        {FieldTypeInfo::kDate, 0, "20240301", "", "01.03.24", "01/03/2024", "01.03.2024", "01/03/2024",
         "2024-03-01", true, true},
        {FieldTypeInfo::kDate, 0, "20240301", "yyyy-mm-dd", "2024-03-01", "2024-03-01", "01.03.2024",
         "01/03/2024", "2024-03-01", true, true},
        {FieldTypeInfo::kTime, 0, "083005120", "", "08:30", "08:30", "08:30:05:120", "08:30:05:120",
         "08:30:05.120", true, true},
        {FieldTypeInfo::kTime, 0, "083005000", "hh:mm:ss", "08:30:05", "08:30:05", "08:30:05", "08:30:05",
         "08:30:05.000", true, true},
        {FieldTypeInfo::kBool, 0, "1", "", "Yes", "Yes", "Yes", "Yes", "1", true, true},
        {FieldTypeInfo::kString, 0, "a.b", "#.00", "a.b", "a.b", "a.b", "a.b", "a.b", false, true},
        {FieldTypeInfo::kAmount, 2, "", "", "", "", "", "", "", false, false},
    };
    // clang-format on
    for (const bool comma : {false, true}) {
        const ScopedLocale locale(Values(comma ? u"," : u".", comma ? u"." : u"'",
                                  comma ? u"dd/mm/yyyy" : u"dd.mm.yy"));
        for (const Case& c : cases) {
            const FieldTypeInfo type = Type(c.type, c.decimals);
            const std::string where = c.stored + " type " + std::to_string(c.type) + (comma ? " ," : " .");
            CStringW value = W(c.stored.c_str());
            EXPECT_EQ(type.FormatForDisplay(value, W(c.format.c_str()), 0), c.displayResult) << where;
            EXPECT_EQ(S(value), comma ? c.displayComma : c.displayPoint) << where;
            value = W(c.stored.c_str());
            EXPECT_TRUE(type.ToEditText(value, 0)) << where;
            EXPECT_EQ(S(value), comma ? c.editComma : c.editPoint) << where;
            value = W(c.stored.c_str());
            EXPECT_EQ(type.ToIsoText(value), c.isoResult) << where;
            EXPECT_EQ(S(value), c.iso) << where;
        }
    }
}

TEST(FieldTypeInfo, UnknownTypeIsRefusedByEveryConversion) {
    const FieldTypeInfo unknown(6);
    CStringW value = W("123");
    EXPECT_FALSE(unknown.FormatForDisplay(value, CStringW(), 0));
    EXPECT_FALSE(unknown.ToEditText(value, 0));
    EXPECT_FALSE(unknown.ToIsoText(value));
    EXPECT_FALSE(unknown.SanitizeStoredText(value));
    EXPECT_FALSE(unknown.NormalizeImportedText(value));
    EXPECT_EQ(S(value), "123");
}

TEST(FieldTypeInfo, StoredTextsFromOutsideAreBroughtToStoredForm) {
    // clang-format off
    struct Case {
        int type;
        std::string input;
        std::string sanitized;
        std::string imported;
    } cases[] = {
        {FieldTypeInfo::kString, "a\r\nb", "ab", "ab"},
        {FieldTypeInfo::kNumber, " -12.5.3kg", "-12.5", "-12.5"},
        {FieldTypeInfo::kAmount, "1'000", "1", "1"},
        {FieldTypeInfo::kDate, "2024-03-01", "20240301", "20240301"},
        {FieldTypeInfo::kDate, "2024030199", "20240301", "2024030199"},
        {FieldTypeInfo::kDate, "2024-3-1", "", "2024-3-1"},
        {FieldTypeInfo::kDate, "20245-01-01", "20245010", "20245-01-01"},
        {FieldTypeInfo::kDate, "none", "", "none"},
        {FieldTypeInfo::kTime, "08:30:00.000", "083000000", "083000000"},
        {FieldTypeInfo::kTime, "8:30", "", "083000000"},
        {FieldTypeInfo::kTime, "0830000001234", "083000000", "083000000"},
        {FieldTypeInfo::kBool, " x ", " x ", " x "},
    };
    // clang-format on
    for (const Case& c : cases) {
        const FieldTypeInfo type(c.type);
        CStringW text = W(c.input.c_str());
        EXPECT_TRUE(type.SanitizeStoredText(text)) << c.input;
        EXPECT_EQ(S(text), c.sanitized) << c.input;
        text = W(c.input.c_str());
        EXPECT_TRUE(type.NormalizeImportedText(text)) << c.input;
        EXPECT_EQ(S(text), c.imported) << c.input;
    }
}

TEST(FieldTypeInfo, DateAndTimeCheckersStandAlone) {
    CStringW date = W("20241231");
    EXPECT_EQ(ValidateDateText(date), 0);
    date = W("20241232");
    EXPECT_EQ(ValidateDateText(date), 7);
    date = W("2024123x");
    EXPECT_EQ(ValidateDateText(date), 7);
    // A text that does not start with a number is no date, unless it holds
    // digits; a word is refused as no date at all.
    date = W("0.13.2024");
    EXPECT_EQ(ValidateDateText(date), 7);
    date = W("none");
    EXPECT_EQ(ValidateDateText(date), 7);
    date = W(" - ");
    EXPECT_EQ(ValidateDateText(date), 0);
    EXPECT_EQ(S(date), "");
    date = CStringW();
    EXPECT_EQ(ValidateDateText(date), 0);
    CStringW time = W("0");
    EXPECT_EQ(ValidateTimeText(time), 0);
    EXPECT_EQ(S(time), "");
    time = W("12345678x");
    EXPECT_EQ(ValidateTimeText(time), 9);
}

namespace {

bool IsEightDigitCalendarDate(const std::string& text) {
    if (text.size() != 8 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    return IsValidDate(std::stoi(text.substr(0, 4)), std::stoi(text.substr(4, 2)),
                       std::stoi(text.substr(6, 2)));
}

} // namespace

// Random texts, typed or stored directly: a date column either refuses a text
// or keeps a calendar date in its 8-digit form that it accepts again unchanged.
TEST(FieldTypeInfo, DateValidationStoresOnlyWhatItAcceptsAgain) {
    const ScopedLocale locale(Values(u".", u"'", u"dd.mm.yyyy"));
    const FieldTypeInfo type(FieldTypeInfo::kDate);
    static const char kAlphabet[] = "0123456789012345678901234567890123456789.. -+/aZ";
    std::mt19937 random(22);
    std::uniform_int_distribution<size_t> length(0, 12);
    std::uniform_int_distribution<size_t> pick(0, sizeof kAlphabet - 2);
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string input;
        for (size_t n = length(random); n > 0; --n)
            input += kAlphabet[pick(random)];
        for (const bool typed : {false, true}) {
            CStringW text = W(input.c_str());
            if (typed && !type.ParseInput(text)) continue;
            if (type.Validate(text) != kValidOk) continue;
            const std::string stored = S(text);
            if (stored.empty()) continue;
            ++accepted;
            EXPECT_TRUE(IsEightDigitCalendarDate(stored)) << '"' << input << "\" stored as " << stored;
            CStringW again = text;
            EXPECT_EQ(type.Validate(again), kValidOk) << stored;
            EXPECT_EQ(S(again), stored);
        }
    }
    EXPECT_GT(accepted, 100); // the generator does reach valid dates
    // The typed date with a 3-digit year of the report.
    CStringW typed = W("01.01.201");
    type.ParseInput(typed);
    EXPECT_EQ(type.Validate(typed), kValidBadDate) << S(typed);
}

namespace {

// m x 10^k in plain digits: "123000", "1.23", "0.00123".
std::string PlainDigits(int m, int k) {
    std::string digits = std::to_string(m);
    if (k >= 0) return digits + std::string(size_t(k), '0');
    const size_t decimals = size_t(-k);
    if (digits.size() <= decimals) return "0." + std::string(decimals - digits.size(), '0') + digits;
    digits.insert(digits.size() - decimals, ".");
    return digits;
}

} // namespace

// m x 10^k for k from -12 to 30 in columns of 0-12 decimals: what is stored is
// in plain digits, reads back as the same value and is accepted again as it is.
// The decimal reader's exponent form of the same value is no number to store.
TEST(FieldTypeInfo, NumbersAreStoredInPlainDigitsAndReadBackEqual) {
    for (const int m : {1, 5, 123}) {
        for (int k = -12; k <= 30; ++k) {
            for (int decimals = 0; decimals <= 12; ++decimals) {
                const FieldTypeInfo type = Type(FieldTypeInfo::kNumber, decimals);
                const std::string exponent = std::to_string(m) + "E" + std::to_string(k);
                CStringW refused = W(exponent.c_str());
                EXPECT_EQ(type.Validate(refused), kValidNotNumeric) << exponent;
                const std::string input = PlainDigits(m, k);
                CStringW text = W(input.c_str());
                const int code = type.Validate(text);
                const std::string where = input + " with " + std::to_string(decimals) + " decimals";
                if (k + decimals < 0) {
                    // Finer than the column: rounded, still in plain digits and stable.
                    ASSERT_EQ(code, kValidOk) << where;
                    EXPECT_EQ(S(text).find_first_of("eE"), std::string::npos) << where << ": " << S(text);
                    CStringW again = text;
                    EXPECT_EQ(type.Validate(again), kValidOk) << where;
                    EXPECT_EQ(S(again), S(text)) << where;
                    continue;
                }
                // The expected text: the digits of m x 10^(k + decimals), the
                // point before the last `decimals` of them.
                std::string digits = std::to_string(m) + std::string(size_t(k + decimals), '0');
                if (digits.size() <= size_t(decimals))
                    digits.insert(0, size_t(decimals) + 1 - digits.size(), '0');
                std::string expected = digits;
                if (decimals > 0) expected.insert(expected.size() - size_t(decimals), ".");
                const size_t longest = decimals > 0 ? 27 : 28;
                if (expected.size() > longest) {
                    EXPECT_EQ(code, kValidAboveMaximum) << where;
                    continue;
                }
                ASSERT_EQ(code, kValidOk) << where;
                EXPECT_EQ(S(text), expected) << where;
                AmountDecimal stored, given;
                text.ToDecimal(stored);
                W(input.c_str()).ToDecimal(given);
                EXPECT_TRUE(stored == given) << where;
                CStringW again = text;
                EXPECT_EQ(type.Validate(again), kValidOk) << where;
                EXPECT_EQ(S(again), expected) << where;
            }
        }
    }
}
