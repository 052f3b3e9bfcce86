#pragma once
// The outline of a new file (dialog 4020) on a copy of its descriptor:
// language, decimals of amounts and of foreign-currency amounts, rounding
// and the address option. Decimals outside 0 to 6 keep it open silently.
// In language-only mode (the conversion of old files) only the language
// is offered.

#include "app/frame/OrvDialogWindow.h"
#include "core/ListaContCampo.h"
#include "document/NewFileDescriptor.h"

class QCheckBox;
class TLComboBox;
class TLEdit;

class DlgImpostazioniNuova : public OrvDialogWindow {
    Q_OBJECT
public:
    static constexpr int kDialogId = 4020;
    static constexpr int kHelpTopic = 2218;
    static constexpr int kControlDecimals = 20;
    static constexpr int kLabelDecimals = 21;
    static constexpr int kControlCurrencyDecimals = 22;
    static constexpr int kLabelCurrencyDecimals = 23;
    static constexpr int kControlRounding = 24;
    static constexpr int kControlLanguage = 25;
    static constexpr int kControlAddress = 26;
    static constexpr int kControlCostCentres = 27;
    static constexpr int kControlCurrency2 = 28;
    static constexpr int kLabelRounding = 29;

    DlgImpostazioniNuova(QWidget* parent, const NewFileDescriptor& source, bool languageOnly = false);

    NewFileDescriptor descriptor;
    const ListaContCampo& RoundingRows() const { return roundings_; }

protected:
    void SetupWindow() override;

private:
    void Finish();

    bool languageOnly_;
    ListaContCampo languages_;
    ListaContCampo roundings_;
    TLComboBox* language_;
    TLEdit* decimals_;
    TLEdit* currencyDecimals_;
    TLComboBox* rounding_;
    QCheckBox* address_;
};
