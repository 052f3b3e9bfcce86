/*
 * Backs the options page. Setup copies the properties into flags and the previous-year path, and
 * CanClose copies them back and always accepts. Browse opens a file dialog and hands its answer to
 * Browsed. Both first store the controls through CanClose, so the properties hold what was typed
 * before the path changes.
 */
#include "accounting/PP_DatiBase_ContBase_Opzioni.h"

#include "accounting/AccountingProperties.h"
#include "accounting/ContBase.h"
#include "core/LangString.h"
#include "document/FileDialogData.h"
#include "document/OrvCartella.h"

PP_DatiBase_ContBase_Opzioni::PP_DatiBase_ContBase_Opzioni(const ContBase& owner, DocumentBaseData& /*baseData*/,
                                                           AccountingProperties& properties)
    : owner_(owner), properties_(properties) {}

void PP_DatiBase_ContBase_Opzioni::Setup() {
    // The date-required option is disabled while a lock date is stored.
    dateRequiredEnabled = !properties_.lockActiveDate.HasText();
    // The cost-centre sign option is shown only for files that are not double-entry.
    costCentreSignShown = !owner_.IsDoubleEntry();
    dateRequired = properties_.dateRequired;
    manualRecalculation = properties_.manualRecalculation;
    previousYearFile = properties_.previousYearFile;
    smartFill = properties_.takeOverPreviousDescriptions;
    costCentreSign = properties_.costCentreSignFromCategory;
    minusAsSeparator = properties_.minusAsSegmentSeparator;
}

bool PP_DatiBase_ContBase_Opzioni::CanClose() {
    properties_.dateRequired = dateRequired;
    properties_.manualRecalculation = manualRecalculation;
    properties_.previousYearFile = previousYearFile;
    properties_.takeOverPreviousDescriptions = smartFill;
    properties_.costCentreSignFromCategory = costCentreSign;
    properties_.minusAsSegmentSeparator = minusAsSeparator;
    return true;
}

void PP_DatiBase_ContBase_Opzioni::Browsed(const CStringW& chosenPath) {
    CanClose();
    if (!chosenPath.HasText()) return;
    const OrvCartella* document = owner_.GetDocument();
    // Without a document the chosen path is kept as given.
    previousYearFile = document ? document->MakeRelativePath(chosenPath) : chosenPath;
    // Smart fill is ticked only when a path results.
    if (previousYearFile.HasText()) smartFill = true;
}

void PP_DatiBase_ContBase_Opzioni::Browse() {
    CanClose();
    FileDialogData dialog(FileDialogData::kOpen);
    dialog.SetFilter(LoadLangString(kFilterText));
    dialog.SetDefaultExtension(LoadLangString(kExtensionText));
    dialog.SetFileName(previousYearFile);
    // A cancelled dialog passes an empty path, which Browsed ignores after storing the controls.
    Browsed(dialog.Execute(CStringW()) ? dialog.GetFileName() : CStringW());
}
