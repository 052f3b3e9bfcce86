#include "document/TypedAmountReader.h"

#include "core/LangString.h"

TypedAmountReader::TypedAmountReader(const AmountFormat& format, int kind) : type_(kind) {
    type_.Decimals = format.decimals;
    type_.RoundingType = format.roundingType;
}

int TypedAmountReader::Read(const CStringW& typed, CStringW& stored) const {
    CStringW text(typed);
    // A field holding only blanks is an empty field, not a number to refuse.
    text.TrimChar(u' ');
    // The reader's contract: false leaves the text as typed, for the check to
    // refuse in the user's words.
    type_.ParseInput(text);
    const int code = type_.Validate(text);
    if (code != kValidOk) return code;
    stored = text;
    return kValidOk;
}

bool TypedAmountReader::ReadField(const CStringW& typed, const CStringW& field, CStringW& stored,
                                  CStringW& refusal) const {
    const int code = Read(typed, stored);
    if (code == kValidOk) return true;
    refusal = RefusalMessage(field, typed, code);
    return false;
}

CStringW TypedAmountReader::RefusalMessage(const CStringW& field, const CStringW& typed, int code) {
    CStringW text = LoadLangString(kRefusalText);
    // The typed text goes in last, so that an "@" typed in it stays as typed.
    text.ReplaceFirst(CStringW(u"@1"), field);
    text.ReplaceFirst(CStringW(u"@3"), LoadLangString(ValidationMessageId(code)));
    text.ReplaceFirst(CStringW(u"@2"), typed);
    return text;
}

CStringW TypedAmountReader::EditText(const CStringW& stored) {
    CStringW text(stored);
    FieldTypeInfo(FieldTypeInfo::kAmount).ToEditText(text, 0);
    return text;
}
