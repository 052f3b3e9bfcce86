/*
 * Builds the accounting include page's control list in the constructor, binding each box to an
 * option flag and filling the two period combos. SetupWindow hides the boxes of tables the
 * accounting lacks and clears their flags before the base set-up runs. It then selects the stored
 * period kinds and writes maxPeriods into the edit. SaveToOptions reads the combos and the edit
 * back and caps the count. A click on either by-period box stores the page and re-enables each
 * combo from its box's checked state.
 */
#include "export/DlgContaConvertTo_Include.h"

#include "core/LangString.h"
#include "core/Utf8.h"

#include <string>
#include "export/CB_ArchiviaTo_parametri.h"

namespace {

// Value and text of each period length; the VAT list has no daily row.
constexpr struct {
    int value;
    int text;
} kPeriodKinds[] = {{-1, 3630}, {1, 3631}, {2, 3632}, {3, 3633}, {4, 3634}, {6, 3635}, {12, 3636}};

// Rows keep table order. Without withDaily the -1 entry is skipped, so the VAT combo gets six rows
// while the accounts combo gets seven.
std::vector<std::pair<int, CStringW>> PeriodChoices(bool withDaily) {
    std::vector<std::pair<int, CStringW>> rows;
    for (const auto& kind : kPeriodKinds)
        if (withDaily || kind.value > 0) rows.emplace_back(kind.value, LoadLangString(kind.text));
    return rows;
}

} // namespace

// accounting_ keeps the derived pointer because the period kinds, the count and the has-flags used
// later exist only on CB_ArchiviaTo_parametri.
DlgContaConvertTo_Include::DlgContaConvertTo_Include(CB_ArchiviaTo_parametri* options)
    : ConvertToPage(kDialogId, kHelpTopic, nullptr, options), accounting_(options) {
    AddCheck(44, &ConvertTo_Parametri::recheckFirst);
    AddCheck(34, &ConvertTo_Parametri::includeFileInfo);
    AddFlag(30, &CB_ArchiviaTo_parametri::includeAccounts);
    AddFlag(31, &CB_ArchiviaTo_parametri::includeCategories);
    AddFlag(32, &CB_ArchiviaTo_parametri::includeTransactions);
    AddFlag(33, &CB_ArchiviaTo_parametri::includeTotals);
    AddFlag(35, &CB_ArchiviaTo_parametri::includeAllAccountCards);
    AddFlag(36, &CB_ArchiviaTo_parametri::includeVatReport);
    AddFlag(37, &CB_ArchiviaTo_parametri::includeExchangeRates);
    AddFlag(kAccountsByPeriodBox, &CB_ArchiviaTo_parametri::includeAccountsByPeriod);
    // The choices are filled here, before SetupWindow, so that SelectValue can find the stored
    // kind among them.
    Add(kAccountsKindCombo, Kind::kCombo, 0, kAccountsByPeriodBox).choices = PeriodChoices(true);
    AddFlag(kVatByPeriodBox, &CB_ArchiviaTo_parametri::includeVatByPeriod);
    Add(kVatKindCombo, Kind::kCombo, 0, kVatByPeriodBox).choices = PeriodChoices(false);
    AddFlag(43, &CB_ArchiviaTo_parametri::wholeYears);
    Add(kMaxPeriodsLabel, Kind::kLabel);
    Add(kMaxPeriodsEdit, Kind::kEdit, 0, kMaxPeriodsLabel);
}

// The cast turns a member pointer of the derived class into one of the base. Applying it is only
// sound on options that really are a CB_ArchiviaTo_parametri, which the constructor's parameter
// type ensures.
void DlgContaConvertTo_Include::AddFlag(int id, bool CB_ArchiviaTo_parametri::*flag) {
    // The options behind this page are always the accounting record.
    AddCheck(id, static_cast<bool ConvertTo_Parametri::*>(flag));
}

// With null options the page does nothing here, not even the base set-up.
void DlgContaConvertTo_Include::SetupWindow() {
    if (!accounting_) return;
    const struct {
        bool present;
        std::vector<int> controls;
        bool CB_ArchiviaTo_parametri::*flag;
    } kAbsent[] = {
        {accounting_->hasCategories, {31}, &CB_ArchiviaTo_parametri::includeCategories},
        {accounting_->hasAccounts, {30}, &CB_ArchiviaTo_parametri::includeAccounts},
        {accounting_->hasVatCodes, {36, kVatByPeriodBox, kVatKindCombo}, &CB_ArchiviaTo_parametri::includeVatReport},
        {accounting_->hasExchangeRates, {37}, &CB_ArchiviaTo_parametri::includeExchangeRates},
        {accounting_->hasTotals, {33}, &CB_ArchiviaTo_parametri::includeTotals},
    };
    // Flags are cleared before ConvertToPage::SetupWindow so the base set-up that follows sees
    // them already false. A missing VAT code table also hides the VAT period box and combo.
    for (const auto& entry : kAbsent) {
        if (entry.present) continue;
        for (int id : entry.controls)
            if (Control* control = Find(id)) control->visible = false;
        accounting_->*entry.flag = false;
    }
    ConvertToPage::SetupWindow();
    // This runs after the base set-up. A kind that is not among the combo's rows leaves nothing
    // selected (-1).
    SelectValue(kAccountsKindCombo, accounting_->accountsPeriodKind);
    SelectValue(kVatKindCombo, accounting_->vatPeriodKind);
    // std::to_string gives decimal digits; for example, 36 becomes "36".
    SetText(kMaxPeriodsEdit, Utf8ToText(std::to_string(accounting_->maxPeriods)));
    EnableCombos();
}

// The base stores every box first, even when accounting_ is null. The method always answers true,
// so nothing on this page blocks closing.
bool DlgContaConvertTo_Include::SaveToOptions() {
    ConvertToPage::SaveToOptions();
    if (!accounting_) return true;
    accounting_->accountsPeriodKind = SelectedValue(kAccountsKindCombo, accounting_->accountsPeriodKind);
    accounting_->vatPeriodKind = SelectedValue(kVatKindCombo, accounting_->vatPeriodKind);
    const Control* edit = Find(kMaxPeriodsEdit);
    // Without the edit, the current count is kept. Only the upper bound is capped: a typed 5000
    // becomes kMaxPeriodsCap, while 0 or a negative number passes through as typed.
    const int typed = edit ? edit->text.ToInt() : accounting_->maxPeriods;
    accounting_->maxPeriods =
        typed > CB_ArchiviaTo_parametri::kMaxPeriodsCap ? CB_ArchiviaTo_parametri::kMaxPeriodsCap : typed;
    return true;
}

// Other ids are ignored. The click is stored to the options first, then the combos follow the
// boxes' checked state.
void DlgContaConvertTo_Include::Command(int id) {
    if (id != kAccountsByPeriodBox && id != kVatByPeriodBox) return;
    SaveToOptions();
    EnableCombos();
}

void DlgContaConvertTo_Include::EnableCombos() {
    const Control* accounts = Find(kAccountsByPeriodBox);
    const Control* vat = Find(kVatByPeriodBox);
    SetEnabled(kAccountsKindCombo, accounts && accounts->checked);
    SetEnabled(kVatKindCombo, vat && vat->checked);
}

// Every row is scanned with no break, so when values repeat the last matching row wins; no match
// leaves -1.
void DlgContaConvertTo_Include::SelectValue(int comboId, int value) {
    Control* combo = Find(comboId);
    if (!combo) return;
    combo->selected = -1;
    for (size_t row = 0; row < combo->choices.size(); ++row)
        if (combo->choices[row].first == value) combo->selected = static_cast<int>(row);
}

// A selection of -1 or one out of range returns fallback, so the stored kind survives when nothing
// is selected.
int DlgContaConvertTo_Include::SelectedValue(int comboId, int fallback) const {
    const Control* combo = Find(comboId);
    if (!combo || combo->selected < 0 || combo->selected >= static_cast<int>(combo->choices.size())) return fallback;
    return combo->choices[static_cast<size_t>(combo->selected)].first;
}
