#pragma once
// Exchange rates into the open file, taken for one date of the import (or
// its rates without date): the file's current rates (its rows without date)
// may be replaced, and pairs the file lacks may be added as current rates.
// The whole import is one undo step that puts the table back.

#include "accounting/Dlg_ImportaCambi_Parametri.h"
#include "import/AccountingImporter.h"

class ExchangeRatesImporter : public AccountingImporter {
public:
    static constexpr const char16_t* kSection = u"IMPORTACONTA_CAMBI";
    static constexpr int kUndoText = 5333;
    static constexpr int kCurrencyNotFoundText = 7430;

    ExchangeRatesImporter(ContBase& owner, const CStringW& sourcePath, bool fromClipboard);

    Dlg_ImportaCambi_Parametri& GetParams() { return params_; }

    static constexpr int kNoRatesText = 9424;

    bool ImportFromText();
    // Format 300: the rates of an exchange-rate history file or of a
    // double-entry file. False after 9424 with the source's name for any
    // other file.
    bool ImportFromFile();
    // The options dialog over the dates of the import rows, kept on OK.
    bool AskOptions();
    // True when the table changed.
    bool ApplyRates();
    bool ReplaceCurrentRates();
    bool AddRateRows();

private:
    Dlg_ImportaCambi_Parametri params_;
};
