#include "app/frame/QtAccountingSheets.h"

#include "accounting/TransactionLockRequest.h"
#include "app/frame/DlgBloccaRegistrazioni_Base.h"
#include "app/frame/DlgBloccaRegistrazioni_Info.h"
#include "app/frame/DlgCD_Prospetto.h"
#include "app/frame/ShBaseFrame.h"
#include "app/frame/TLPropertySheet.h"
#include "core/LangString.h"

#include <QApplication>

bool QtAccountingSheets::EditTransactionLock(TransactionLockRequest& request) {
    QWidget* owner = QApplication::activeWindow();
    if (!owner) owner = GetMainFrame();
    TransactionLockRequest edit(request);
    TLPropertySheet sheet(owner, LoadLangString(kLockTitleText));
    new DlgBloccaRegistrazioni_Base(&sheet, edit);
    new DlgBloccaRegistrazioni_Info(&sheet, edit);
    if (sheet.Run() != OrvDialogWindow::kIdOk) return false;
    request = edit;
    return true;
}

bool QtAccountingSheets::EditExternalAccountingReport(ContBase& /*owner*/, ProspettoItems& dialog) {
    QWidget* owner = QApplication::activeWindow();
    if (!owner) owner = GetMainFrame();
    DlgCD_Prospetto form(owner, dialog);
    return form.Run() == OrvDialogWindow::kIdOk;
}
