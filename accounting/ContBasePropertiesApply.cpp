// The properties sheet of an accounting file and how its OK is applied: the
// working copies become the document's as one undo step.

#include "accounting/ContBase.h"
#include "accounting/AccountingSheets.h"
#include "accounting/ContDoppia.h"

#include "core/CStringW.h"
#include "document/DocumentBaseData.h"
#include "document/OperazioneUndo.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/StoriaUndo.h"
#include "document/ViewNotification.h"
#include "document/WindowList.h"

#include <memory>

namespace {

constexpr int kTextEditBaseData = 3342; // "Edit basic data"

// The parameter rows a properties change may touch. "CONTAVALORI" holds
// manualRecalculation (and the recalculation flags the change may set), so
// undo without it would put back only half of the change.
constexpr const char16_t* kSavedPropertySections[] = {u"CONTI", u"DIVISA",  u"PERIODOCONTA",
                                                      u"VARIA", u"ADDRESS", u"CONTAVALORI"};

// The document-wide step holding copies of the rows as they are now.
std::unique_ptr<OperazioneUndo> NewPropertiesUndoStep(OrvCartella& document) {
    auto step =
        std::make_unique<OperazioneUndo>(OperazioneUndo::kViewsOrParams, static_cast<OrvDataUnit*>(nullptr));
    step->SetDocument(&document);
    step->SetName(kTextEditBaseData);
    RigaList saved;
    if (const RigaList* params = document.GetParamRows()) {
        const CStringW key1(AccountingProperties::kKey1);
        for (const char16_t* key2 : kSavedPropertySections)
            saved.CopyParamsFrom(*params, key1, CStringW(key2), CStringW());
        saved.CopyParamsFrom(*params, CStringW(u"CARTELLA"), CStringW(u"DATIBASECARTELLA"), CStringW());
    }
    step->SetSavedParams(saved);
    return step;
}

// The rows base data and properties are stored as, the page number the
// sheet opens on left out: only what the file keeps counts as a change.
RigaList StoredForm(DocumentBaseData base, const AccountingProperties& properties) {
    base.lastPage = 0;
    RigaList rows;
    base.WriteTo(rows);
    properties.Write(&rows);
    return rows;
}

} // namespace

// The sheet is asked of the installed accounting sheets, over the active window.
bool ContBase::ShowPropertiesDialog(DialogParent* /*parent*/) {
    OrvCartella* document = GetDocument();
    if (!document) return false;
    if (ContDoppia* doubleEntry = AsContDoppia()) doubleEntry->PrepareCurrency2();
    DocumentBaseData workingBase(document->GetBaseData());
    const AccountingProperties before(properties);
    AccountingProperties working(properties);
    if (!GetAccountingSheets().EditAccountingProperties(*this, workingBase, working)) return false;
    return ApplyPropertiesChange(workingBase, working, before, workingBase.lastPage);
}

bool ContBase::ApplyPropertiesChange(DocumentBaseData workingBase, const AccountingProperties& workingProperties,
                                     const AccountingProperties& before, int shownPage) {
    OrvCartella* document = GetDocument();
    if (!document) return false;
    workingBase.lastPage = shownPage;
    // An OK that changes nothing the file stores makes no step and leaves the
    // document unmodified; the sheet still opens on the page last shown.
    if (StoredForm(workingBase, workingProperties)
            .HasSameValues(StoredForm(document->GetBaseData(), properties))) {
        document->GetBaseData().lastPage = shownPage;
        return true;
    }
    document->SetModified(true);
    // The rows hold the state before the change, which the step copies.
    document->WriteBaseData();
    StoriaUndo& history = document->GetUndoHistory();
    std::unique_ptr<OperazioneUndo> step;
    if (history.IsEnabled()) step = NewPropertiesUndoStep(*document);

    document->GetBaseData() = workingBase;
    properties = workingProperties;
    document->WriteBaseData();
    properties.MarkRecalculationAfterChange(before, transactions);
    if (properties.baseCurrency != before.baseCurrency || properties.currency2 != before.currency2)
        ApplyCurrencyNamesToHeaders(step.get());
    if (properties.takeOverPreviousDescriptions != before.takeOverPreviousDescriptions ||
        properties.previousYearFile != before.previousYearFile) {
        previousYearRows.Clear();
        previousYearRowsFile.Clear();
    }
    if (step) history.Add(std::move(step));
    // 104: every window of the document redraws its view and its caption.
    if (WindowList* windows = GetWindowList())
        windows->NotifyDocumentWindows(document, kWindowDerivedTable, 0, 0);
    document->UpdateAfterChange(true);
    return true;
}
