#include "accounting/ReportSempliceOpzioni.h"

namespace {

constexpr int kTextKeys[ReportSempliceOpzioni::kTextCount] = {10, 11, 12, 13, 17, 14, 15, 18, 19, 16};
constexpr int kOptionKeys[ReportSempliceOpzioni::kOptionCount] = {20, 21, 22, 30, 35, 36, 31, 32, 34};

} // namespace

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
    for (int i = 0; i < kTextCount; ++i)
        bag.SetText(keyBase + kTextKeys[i], texts[size_t(i)]);
    for (int i = 0; i < kOptionCount; ++i)
        bag.SetInt(keyBase + kOptionKeys[i], options[size_t(i)] ? 1 : 0);
    period.Save(bag, keyBase + kKeyPeriod);
}
