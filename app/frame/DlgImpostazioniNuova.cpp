/*
 * Builds the new-file settings form over the public `descriptor` copy and writes the user's
 * choices back into it. The constructor creates the widgets and lays them out as a grid of
 * labelled fields. `SetupWindow` copies decimals, address flag, language and rounding into the
 * widgets, and hides what the file kind or language-only mode does not offer. `Finish` reads them
 * back, refusing decimals outside 0 to 6, and closes with OK. The language and rounding combos are
 * filled from the member row lists `languages_` and `roundings_`, and `Finish` turns each selected
 * index back into a key through the same lists.
 */
#include "app/frame/DlgImpostazioniNuova.h"

#include "app/frame/DialogControls.h"
#include "app/frame/FillLanguageList.h"
#include "app/frame/TLComboBox.h"
#include "app/frame/TLEdit.h"
#include "core/ContCampo.h"
#include "core/LangString.h"
#include "core/LanguageModules.h"
#include "document/FileKinds.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The names of rounding types 0 to 3.
constexpr int kRoundingNames[] = {3627, 3628, 3625, 3626};

// Appends one combo row holding the key as text, the localized name and a sort position.
// `nameOfType` indexes `kRoundingNames`, so it must be 0 to 3, and it need not equal the key.
void AddRounding(ListaContCampo& rows, int key, int nameOfType, int position) {
    ContCampo row;
    CStringW keyText;
    keyText.SetInt(key, true);
    row.SetText(DialogControls::kKeyKey, keyText);
    row.SetText(DialogControls::kTextKey, LoadLangString(kRoundingNames[nameOfType]));
    row.SetInt(DialogControls::kSortKey, position);
    rows.Add(row);
}

} // namespace

DlgImpostazioniNuova::DlgImpostazioniNuova(QWidget* parent, const NewFileDescriptor& source,
                                           bool languageOnly)
    : OrvDialogWindow(parent, kDialogId), descriptor(source), languageOnly_(languageOnly),
      language_(new TLComboBox(this, kControlLanguage, false)), decimals_(new TLEdit(this, kControlDecimals)),
      currencyDecimals_(new TLEdit(this, kControlCurrencyDecimals)),
      rounding_(new TLComboBox(this, kControlRounding, false)),
      address_(new QCheckBox(Text(kControlAddress), this)) {
    helpTopic = kHelpTopic;
    Number(address_, kControlAddress);
    // Never shown, never read: the kinds decide these themselves.
    auto* costCentres = new QCheckBox(Text(kControlCostCentres), this);
    auto* currency2 = new QCheckBox(Text(kControlCurrency2), this);
    Number(costCentres, kControlCostCentres);
    Number(currency2, kControlCurrency2);
    costCentres->hide();
    currency2->hide();
    QPushButton* ok = MakeButton(kIdOk);
    ok->setDefault(true);
    // OK goes through `Finish` rather than closing directly, so decimals out of range keep the
    // form open.
    connect(ok, &QPushButton::clicked, this, [this] { Finish(); });

    auto* fields = new QGridLayout;
    // Each entry pairs a label's control id with its field; the language label uses the combo's
    // own id.
    const struct {
        int label;
        QWidget* field;
    } rows[] = {{kControlLanguage, language_},
                {kLabelDecimals, decimals_},
                {kLabelCurrencyDecimals, currencyDecimals_},
                {kLabelRounding, rounding_}};
    int row = 0;
    for (const auto& r : rows) {
        QLabel* label = MakeLabel(r.label, r.field);
        // The language label would get the same id as its combo, so only the other labels are
        // numbered with their own ids.
        if (r.label != kControlLanguage) Number(label, r.label);
        fields->addWidget(label, row, 0);
        fields->addWidget(r.field, row++, 1);
    }
    // The address checkbox spans both columns on the row after the last field.
    fields->addWidget(address_, row++, 0, 1, 2);
    LayOutWithButtonColumn(fields, ok);
}

void DlgImpostazioniNuova::SetupWindow() {
    CStringW text;
    text.SetInt(descriptor.amountDecimals, true);
    decimals_->SetText(text);
    text.SetInt(descriptor.currencyDecimals, true);
    currencyDecimals_->SetText(text);
    address_->setChecked(descriptor.withAddressColumns);

    // Currency decimals and their label show only for multi-currency kinds and never in
    // language-only mode; `Item` may return null, and that id is then skipped.
    const bool multiCurrency = IsMultiCurrencyFileType(descriptor.fileType);
    for (int id : {kControlCurrencyDecimals, kLabelCurrencyDecimals})
        if (QWidget* item = Item(id)) item->setVisible(multiCurrency && !languageOnly_);
    address_->setVisible(IsAccountingFileType(descriptor.fileType));
    if (languageOnly_)
        for (int id : {kControlDecimals, kLabelDecimals})
            if (QWidget* item = Item(id)) item->hide();

    // A language of 0 builds the list around the language modules' default, when modules exist;
    // the preselection below still passes `descriptor.language`, 0 included.
    int presented = descriptor.language;
    if (presented == 0)
        if (const LanguageModules* modules = GetLanguageModules())
            presented = modules->ChooseDefaultLanguage();
    // Cleared before filling so the rows match the combo one for one, since `Finish` indexes them
    // by the combo's selection.
    languages_.RemoveAll();
    FillLanguageList(languages_, presented, 0, true);
    CStringW current;
    current.SetInt(descriptor.language, false);
    DialogControls::FillListFromRows(language_, languages_, current, true);

    roundings_.RemoveAll();
    // Types 0 and 1 (and any lower value) offer two rows: key 1 named by entry 3, then key 0 named
    // by entry 2. Higher types offer all four. For example, type 2 gives keys 3, 2, 1, 0 at
    // positions 1 to 4, each named by its own entry.
    if (descriptor.roundingType <= 1) {
        AddRounding(roundings_, 1, 3, 1);
        AddRounding(roundings_, 0, 2, 2);
    } else {
        for (int key = 3, position = 1; key >= 0; --key, ++position)
            AddRounding(roundings_, key, key, position);
    }
    CStringW rounding;
    rounding.SetInt(descriptor.roundingType, true);
    // Preselects the row whose key text matches the current rounding type.
    DialogControls::FillListFromRows(rounding_, roundings_, rounding, false);
}

void DlgImpostazioniNuova::Finish() {
    const int decimals = decimals_->GetText().ToInt();
    const int currencyDecimals = currencyDecimals_->GetText().ToInt();
    // A refusal returns with no message and leaves the descriptor untouched. The hidden currency
    // edit still holds the value `SetupWindow` put there, so it is checked too.
    if (decimals < 0 || decimals > 6 || currencyDecimals < 0 || currencyDecimals > 6) return;
    descriptor.amountDecimals = decimals;
    descriptor.currencyDecimals = currencyDecimals;
    ContCampo row;
    // No valid selection (`GetAt` failing) stores 0; the same rule applies to the language below.
    descriptor.roundingType =
        roundings_.GetAt(rounding_->GetCurSel(), row) ? row.GetInt(DialogControls::kKeyKey) : 0;
    descriptor.withAddressColumns = address_->isChecked();
    descriptor.language =
        languages_.GetAt(language_->GetCurSel(), row) ? row.GetInt(DialogControls::kKeyKey) : 0;
    done(kIdOk);
}
