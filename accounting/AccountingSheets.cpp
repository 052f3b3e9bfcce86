/*
 * Provides the plain sheets service and the global switch that chooses which service the
 * accounting commands ask. Each edit method of the base class answers false and leaves its record
 * alone, except EditAccountingProperties, which passes the base data to the document host's own
 * sheet when the owner has a document. GetAccountingSheets returns the installed object when one
 * is set and otherwise a function-local static instance, so callers always get a usable reference.
 * SetAccountingSheets swaps the pointer and returns the old one, so whoever installs can later
 * restore it.
 */
#include "accounting/AccountingSheets.h"

#include "accounting/ContBase.h"
#include "document/DocumentHost.h"
#include "document/OrvCartella.h"

namespace {

// The installed service, not owned. While it is null, GetAccountingSheets falls back to the plain
// instance.
AccountingSheets* installed = nullptr;

} // namespace

AccountingSheets::~AccountingSheets() = default;

// Cancel: false means the request was not touched, so callers must read false as "no change".
bool AccountingSheets::EditTransactionLock(TransactionLockRequest& /*request*/) {
    return false;
}

bool AccountingSheets::EditAccountCardOptions(ContBase& /*owner*/, SchedaConto_Parametri& /*params*/) {
    return false;
}

bool AccountingSheets::CanEditAccountCardOptions() const {
    return false;
}

bool AccountingSheets::EditImportFile(ContBase& /*owner*/, ImportFileChoice& /*choice*/) {
    return false;
}

bool AccountingSheets::EditImportTransactionOptions(const ContBase& /*owner*/, Dlg_ImportaMov_Parametri& /*params*/,
                                                    bool /*withAccountList*/) {
    return false;
}

bool AccountingSheets::EditImportAccountOptions(Dlg_ImportaConti_Parametri& /*params*/, bool /*forCategories*/) {
    return false;
}

bool AccountingSheets::EditImportRateOptions(Dlg_ImportaCambi_Parametri& /*params*/,
                                             const ListaContCampo& /*dateRows*/) {
    return false;
}

bool AccountingSheets::EditExternalAccountingReport(ContBase& /*owner*/, ProspettoItems& /*dialog*/) {
    return false;
}

bool AccountingSheets::EditCarryForwardBalances(ContDoppia& /*owner*/, DlgCD_RiportaSaldi_Parametri& /*params*/,
                                                const CStringW& /*total*/) {
    return false;
}

bool AccountingSheets::EditPreviousYearFile(ContBase& /*owner*/, CStringW& /*fileName*/) {
    return false;
}

bool AccountingSheets::EditImportCashBookOptions(const ContBase& /*owner*/,
                                                 DlgCD_RiprendiCassa_Parametri& /*params*/) {
    return false;
}

bool AccountingSheets::EditEnhancedBalanceSheet(ReportBilancioOpzioni& /*options*/, bool /*hasCurrencies*/,
                                                bool& /*print*/, int& /*lastPage*/) {
    return false;
}

bool AccountingSheets::EditBalanceByPeriodOptions(ContBase& /*owner*/, ContiPerPeriodo_Parametri& /*options*/) {
    return false;
}

bool AccountingSheets::EditJournalOptions(ContBase& /*owner*/, DatiSelezionaPeriodo& /*period*/) {
    return false;
}

// Without accounting sheets the document host asks the file's own pages.
bool AccountingSheets::EditAccountingProperties(ContBase& owner, DocumentBaseData& baseData,
                                                AccountingProperties& /*properties*/) {
    // A null document gives false (Cancel) without asking anything. The properties record is never
    // touched here; only baseData can change.
    OrvCartella* document = owner.GetDocument();
    return document && GetDocumentHost().ShowBaseDataSheet(nullptr, *document, baseData);
}

bool AccountingSheets::EditEnhancedStatement(ReportSempliceOpzioni& /*options*/, bool& /*print*/,
                                             int& /*lastPage*/) {
    return false;
}

AccountingSheets& GetAccountingSheets() {
    // Built on the first call and kept until the program exits, so the returned reference stays
    // valid even when nothing was ever installed.
    static AccountingSheets plain;
    return installed ? *installed : plain;
}

// Null switches back to the plain instance. For example, a test keeps the returned pointer and
// passes it back when it is done, which undoes its install.
AccountingSheets* SetAccountingSheets(AccountingSheets* sheets) {
    AccountingSheets* previous = installed;
    installed = sheets;
    return previous;
}
