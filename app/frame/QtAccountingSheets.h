#pragma once
// The accounting sheets shown in the window, installed by it. Sheets not
// built here keep the plain answer (Cancel).

#include "accounting/AccountingSheets.h"

class QtAccountingSheets : public AccountingSheets {
public:
    static constexpr int kLockTitleText = 5342;

    // "Lock transactions": the new-lock and lock information pages over a
    // copy of the request, given back on OK.
    bool EditTransactionLock(TransactionLockRequest& request) override;

    // The import dialogs (5070, 5080, 5085, 5095) over copies, given back on OK.
    bool EditImportFile(ContBase& owner, ImportFileChoice& choice) override;
    bool EditImportTransactionOptions(const ContBase& owner, Dlg_ImportaMov_Parametri& params,
                                      bool withAccountList) override;
    bool EditImportAccountOptions(Dlg_ImportaConti_Parametri& params, bool forCategories) override;
    bool EditImportRateOptions(Dlg_ImportaCambi_Parametri& params, const ListaContCampo& dateRows) override;
    // Dialog 9016 over the item model.
    bool EditExternalAccountingReport(ContBase& owner, ProspettoItems& dialog) override;
    // Dialog 9008 over a copy, given back on OK.
    bool EditImportCashBookOptions(const ContBase& owner, DlgCD_RiprendiCassa_Parametri& params) override;
    // Dialogs 9028 and 5090 of the new year, over copies given back on OK.
    bool EditCarryForwardBalances(ContDoppia& owner, DlgCD_RiportaSaldi_Parametri& params,
                                  const CStringW& total) override;
    bool EditPreviousYearFile(ContBase& owner, CStringW& fileName) override;

    static constexpr int kBalanceSheetTitleText = 9249;
    static constexpr int kPreviewCaptionText = 3228;
    static constexpr int kPrintCaptionText = 3227;
    static constexpr int kSectionTextsHelpTopic = 2283;
    // Sheet 9249: Base, Period, Margins and Texts over a copy of the record,
    // given back on "Previe&w" or "P&rint".
    bool EditEnhancedBalanceSheet(ReportBilancioOpzioni& options, bool hasCurrencies, bool& print,
                                  int& lastPage) override;

    // The command sheets 5205, 5321 and 5341 over copies, given back on OK
    // with the page shown last as start page.
    bool EditBalanceByPeriodOptions(ContBase& owner, ContiPerPeriodo_Parametri& options) override;
    bool EditJournalOptions(ContBase& owner, DatiSelezionaPeriodo& period) override;
    bool EditAccountCardOptions(ContBase& owner, SchedaConto_Parametri& params) override;
    bool CanEditAccountCardOptions() const override { return true; }
    // Sheet 3210 of an accounting file: its accounting pages, then the file's
    // other settings, password and free texts, over the caller's working
    // copies; opened on lastPage, the page shown last kept there on OK.
    bool EditAccountingProperties(ContBase& owner, DocumentBaseData& baseData,
                                  AccountingProperties& properties) override;

    static constexpr int kStatementTitleText = 6101;
    // Sheet 6101: Base, Period, Margins and Texts over a copy of the record,
    // given back on "Previe&w" or "P&rint".
    bool EditEnhancedStatement(ReportSempliceOpzioni& options, bool& print, int& lastPage) override;
};
