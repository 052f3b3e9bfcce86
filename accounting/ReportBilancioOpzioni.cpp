/*
 * Maps the balance-sheet options to their bag keys. The key tables are indexed by the Text and
 * Option enums, so reordering an enum means reordering its table. The constructor fills the parts
 * that Load and Save skip: section texts, margins and font.
 */
#include "accounting/ReportBilancioOpzioni.h"

#include "core/LangString.h"
#include "document/DocumentHost.h"
#include "document/OrvCartella.h"
#include "services/ProgramSettings.h"

#include <iterator>

namespace {

// Index 4, kHeaderRow4Period, maps to key 50, which is why the keys are not ascending.
constexpr int kTextKeys[ReportBilancioOpzioni::kTextCount] = {10, 11, 12, 13, 50, 14, 15, 16, 17, 18, 19};
constexpr int kOptionKeys[ReportBilancioOpzioni::kOptionCount] = {20, 21, 22, 23, 24, 25, 26, 30,
                                                                  35, 36, 31, 32, 33, 34, 37};

// Section text keys 1 to 17; 12 and 13 skip the numbers between.
constexpr int kSectionTextIds[ReportBilancioOpzioni::kSectionTextCount] = {
    9250, 9251, 9252, 9253, 9254, 9255, 9256, 9257, 9258, 9259, 9260, 9262, 9265, 9266, 9267, 9268, 9269};
// Parallel to kMarginKeys: key 1 gets "650" and key 10 gets "400".
constexpr const char16_t* kMarginDefaults[] = {u"650", u"300", u"320", u"0", u"250", u"250", u"400"};

} // namespace

ReportBilancioOpzioni::ReportBilancioOpzioni(const OrvCartella* document) {
    for (int key = 1; key <= kSectionTextCount; ++key)
        sectionTexts.SetText(key, document ? document->GetLangText(SectionTextId(key)) : LoadLangString(SectionTextId(key)));
    // Copied after the loop, so each default is the text in the constructing language.
    defaultSectionTexts = sectionTexts;
    SetDefaultMargins(margins);
    fontName = CurrentProgramSettings().FontName;
}

void ReportBilancioOpzioni::SetDefaultMargins(ContCampo& bag) {
    for (size_t i = 0; i < std::size(kMarginKeys); ++i)
        bag.SetText(kMarginKeys[i], CStringW(kMarginDefaults[i]));
}

int ReportBilancioOpzioni::SectionTextId(int key) {
    return key >= 1 && key <= kSectionTextCount ? kSectionTextIds[key - 1] : 0;
}

// Outside the enum's range the key is 0, as for TextKey(kTextCount).
int ReportBilancioOpzioni::TextKey(int text) {
    return text >= 0 && text < kTextCount ? kTextKeys[text] : 0;
}

int ReportBilancioOpzioni::OptionKey(int option) {
    return option >= 0 && option < kOptionCount ? kOptionKeys[option] : 0;
}

void ReportBilancioOpzioni::Load(const ContCampo& bag, int keyBase) {
    ParametriDlgCC::Load(bag, keyBase);
    for (int i = 0; i < kTextCount; ++i)
        bag.GetText(keyBase + kTextKeys[i], texts[size_t(i)]);
    for (int i = 0; i < kOptionCount; ++i)
        options[size_t(i)] = bag.GetLong(keyBase + kOptionKeys[i]) != 0;
    // The period's own keys start at keyBase + 1100.
    period.Load(bag, keyBase + kKeyPeriod);
}

void ReportBilancioOpzioni::Save(ContCampo& bag, int keyBase) {
    ParametriDlgCC::Save(bag, keyBase);
    // Stored in key order: 10 to 13, 14 to 19, then 50.
    for (int i : {kHeaderRow1, kHeaderRow2, kHeaderRow3, kHeaderRow4, kBalanceCurrent, kBalancePrior,
                  kProfitCurrent, kProfitPrior, kBalancePeriod, kProfitPeriod, kHeaderRow4Period})
        bag.SetText(keyBase + kTextKeys[i], texts[size_t(i)]);
    for (int i = 0; i < kOptionCount; ++i)
        bag.SetInt(keyBase + kOptionKeys[i], options[size_t(i)] ? 1 : 0);
    period.Save(bag, keyBase + kKeyPeriod);
}
