// Fuzz entry for the texts of amounts, numbers and dates: the bytes are a
// typed or stored text. A column either refuses it or stores a text that it
// accepts again unchanged; numbers are stored in plain digits and read back
// as the value they were rounded to.

#include "FuzzSupport.h"
#include "LoaderFuzz.h"

#include "core/AmountDecimal.h"
#include "core/DateUtils.h"
#include "core/Utf8.h"
#include "document/FieldTypeInfo.h"

#include <string_view>

namespace {

bool HasExponent(const CStringW& text) {
    for (char16_t c : text.Units())
        if (c == u'E' || c == u'e') return true;
    return false;
}

void CheckColumn(const FieldTypeInfo& type, const CStringW& input, bool typed) {
    CStringW text = input;
    if (typed && !type.ParseInput(text)) return;
    if (type.Validate(text) != kValidOk) return;
    CStringW again = text;
    fuzz::Check(type.Validate(again) == kValidOk && again == text, "a stored text is accepted unchanged");
    if (!text.HasText()) return;
    if (type.Type == FieldTypeInfo::kDate) {
        fuzz::Check(text.GetLength() == 8 && GetDateMonth(text) != 0 && GetDateDay(text) != 0,
                    "a stored date has 8 digits");
    } else if (type.Type == FieldTypeInfo::kNumber || type.Type == FieldTypeInfo::kAmount) {
        fuzz::Check(!HasExponent(text), "a stored number is in plain digits");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    const CStringW input = Utf8ToText(std::string_view(reinterpret_cast<const char*>(data), size));

    AmountDecimal value;
    value.SetText(input);
    CStringW text;
    for (int decimals = 0; decimals <= 12; ++decimals) {
        RoundDecimalToText(value, text, decimals, decimals % 4, true);
        if (!text.HasText()) continue;
        fuzz::Check(!HasExponent(text), "rounded texts are in plain digits");
        AmountDecimal back;
        back.SetText(text);
        CStringW twice;
        RoundDecimalToText(back, twice, decimals, decimals % 4, true);
        fuzz::Check(twice == text, "a rounded text reads back as its value");
    }
    value.ToText(text, true);
    value.ToInt();

    CStringW date = input;
    CheckDateText(date);
    for (const int kind :
         {FieldTypeInfo::kNumber, FieldTypeInfo::kAmount, FieldTypeInfo::kDate, FieldTypeInfo::kTime}) {
        FieldTypeInfo type(kind);
        type.Decimals = int(size % 13);
        CheckColumn(type, input, false);
        CheckColumn(type, input, true);
    }
    return 0;
}
