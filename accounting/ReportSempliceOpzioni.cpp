/*
 * Maps the simple statement's options to their bag keys in the same way as the balance sheet's.
 * Tables indexed by the Text and Option enums give each field's key, and the constructor fills the
 * unstored row texts, margins and font.
 */
#include "accounting/ReportSempliceOpzioni.h"

#include "accounting/ReportBilancioOpzioni.h"
#include "core/LangString.h"
#include "document/DocumentHost.h"
#include "document/OrvCartella.h"
#include "services/ProgramSettings.h"

#include <iterator>

namespace {

// kHeaderRow4Period, index 4, maps to key 17.
constexpr int kTextKeys[ReportSempliceOpzioni::kTextCount] = {10, 11, 12, 13, 17, 14, 15, 18, 19, 16};
constexpr int kOptionKeys[ReportSempliceOpzioni::kOptionCount] = {20, 21, 22, 30, 35, 36, 31, 32, 34};

// Row text keys 1 to 13; 12 has none.
constexpr int kRowTextIds[] = {6102, 6103, 6104, 6105, 6106, 6107, 6108, 6109, 6110, 6111, 6120, 0, 6121};
constexpr int kRowTextCount = int(std::size(kRowTextIds));

} // namespace

// Key 12 has id 0 and is skipped, so rowTexts and defaultRowTexts never hold a key 12.
ReportSempliceOpzioni::ReportSempliceOpzioni(const OrvCartella* document) {
    for (int key = 1; key <= kRowTextCount; ++key) {
        const int id = RowTextId(key);
        if (id != 0) rowTexts.SetText(key, document ? document->GetLangText(id) : LoadLangString(id));
    }
    defaultRowTexts = rowTexts;
    // Margins share the balance sheet's defaults.
    ReportBilancioOpzioni::SetDefaultMargins(margins);
    fontName = CurrentProgramSettings().FontName;
}

// Both RowTextId(12) and RowTextId(14) give 0.
int ReportSempliceOpzioni::RowTextId(int key) {
    return key >= 1 && key <= kRowTextCount ? kRowTextIds[key - 1] : 0;
}

int ReportSempliceOpzioni::TextKey(int text) {
    return text >= 0 && text < kTextCount ? kTextKeys[text] : 0;
}

int ReportSempliceOpzioni::OptionKey(int option) {
    return option >= 0 && option < kOptionCount ? kOptionKeys[option] : 0;
}

void ReportSempliceOpzioni::Load(const ContCampo& bag, int keyBase) {
    ParametriDlgCC::Load(bag, keyBase);
    for (int i = 0; i < kTextCount; ++i)
        bag.GetText(keyBase + kTextKeys[i], texts[size_t(i)]);
    for (int i = 0; i < kOptionCount; ++i)
        options[size_t(i)] = bag.GetLong(keyBase + kOptionKeys[i]) != 0;
    period.Load(bag, keyBase + kKeyPeriod);
}

void ReportSempliceOpzioni::Save(ContCampo& bag, int keyBase) {
    ParametriDlgCC::Save(bag, keyBase);
    // Unlike the balance sheet's Save, texts are written in enum order, not key order.
    for (int i = 0; i < kTextCount; ++i)
        bag.SetText(keyBase + kTextKeys[i], texts[size_t(i)]);
    for (int i = 0; i < kOptionCount; ++i)
        bag.SetInt(keyBase + kOptionKeys[i], options[size_t(i)] ? 1 : 0);
    period.Save(bag, keyBase + kKeyPeriod);
}
