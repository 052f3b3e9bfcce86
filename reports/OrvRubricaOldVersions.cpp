// The address book's steps of the conversion of files of program versions
// 3.00 and 4.00. Those files kept the two label layouts in base-data records
// 11 to 14 (the loader's working bags 1 to 4: layout 1, its arrangement,
// layout 2, its arrangement); the arrangements name columns and dividers by
// the old numbers.

#include "reports/OrvRubrica.h"

#include "accounting/ContBase.h"
#include "core/ContCampo.h"
#include "document/OrvCartella.h"

namespace {

// The working bags that hold the arrangements, and the keys of their codes.
constexpr int kOldArrangementBags[] = {2, 4};
constexpr int kFirstCodeKey = 1;
constexpr int kLastCodeKey = 255;
// The old font sizes do not fit the current labels: both layouts start
// from these (keys of the layout bag: base size, minimum size).
constexpr int kBaseSizeKey = 27;
constexpr int kMinimumSizeKey = 28;
constexpr int kConvertedBaseSize = 12;
constexpr int kConvertedMinimumSize = 8;

// An arrangement code of an older file in the current numbering: user
// columns, the dividers (space, line breaks) and the columns of the table.
int RenumberedCode(int code) {
    if (code >= 512 && code <= 999) return code + 3584;
    if (code >= 1000 && code <= 1030) return code + 300;
    if (code >= 10 && code <= 255) return code + 1000;
    return code;
}

} // namespace

void OrvRubrica::RenumberOldColumnIds(ContCampo* bags) {
    if (!bags) return;
    for (const int n : kOldArrangementBags) {
        ContCampo& bag = bags[n];
        for (int key = kFirstCodeKey; key <= kLastCodeKey; ++key) {
            const int code = bag.GetLong(key);
            const int renumbered = RenumberedCode(code);
            if (renumbered != code) bag.SetInt(key, renumbered);
        }
    }
}

void OrvRubrica::ConvertOldSettings(int, const ContCampo* bags, OrvCartella&, const RigaList*) {
    if (!bags) return;
    for (int i = 0; i < kBagCount; ++i) bags_[i] = bags[i + 1];
    for (const Bag layout : {kLayout1, kLayout2}) {
        bags_[layout].SetInt(kBaseSizeKey, kConvertedBaseSize);
        bags_[layout].SetInt(kMinimumSizeKey, kConvertedMinimumSize);
    }
}

void OrvRubrica::FinishOldConversion300() {
    // Creating the table gave the arrangements of a new file; the converted
    // layouts wait in the parameter rows the settings step wrote.
    LoadKindSettings();
}

bool OrvRubrica::ConvertOldLayouts400(OrvCartella& templateDocument) {
    if (OrvCartella* document = GetDocument()) UpdateTableTextsFrom(*document, templateDocument);
    return true;
}
