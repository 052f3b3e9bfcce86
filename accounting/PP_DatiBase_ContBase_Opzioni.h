#pragma once
// The "Options" page (dialog 5050) of the properties sheet, without a
// window: the transaction and recalculation options and the previous year's
// file, chosen by typing or browsing.

#include "core/CStringW.h"

class AccountingProperties;
class ContBase;
class DocumentBaseData;

class PP_DatiBase_ContBase_Opzioni {
public:
    static constexpr int kDialogId = 5050;
    static constexpr int kHelpTopic = 2285;
    static constexpr int kControlDateRequired = 33;
    static constexpr int kControlManualRecalculation = 34;
    static constexpr int kControlPreviousYearFile = 61;
    static constexpr int kControlBrowse = 62;
    static constexpr int kControlSmartFill = 63;
    static constexpr int kControlCostCentreSign = 64;
    static constexpr int kControlMinusSeparator = 65;
    static constexpr int kFilterText = 3421;
    static constexpr int kExtensionText = 3426;

    PP_DatiBase_ContBase_Opzioni(const ContBase& owner, DocumentBaseData& baseData, AccountingProperties& properties);

    void Setup();
    // Every control back into the working copy; always true.
    bool CanClose();
    // Browse: what edit 61 holds reaches the working copy first; then the
    // path the file dialog gave (empty when it was cancelled), relative to
    // the document's folder when it lies inside it, goes into edit 61 and
    // ticks "Smart fill".
    void Browsed(const CStringW& chosenPath);
    // Button 62: the file dialog over edit 61, asked through the prompt
    // service, then Browsed with its answer.
    void Browse();

    bool dateRequired = false;
    bool dateRequiredEnabled = true;
    bool manualRecalculation = false;
    CStringW previousYearFile;
    bool smartFill = false;
    bool costCentreSign = false;
    bool costCentreSignShown = true;
    bool minusAsSeparator = false;

private:
    const ContBase& owner_;
    AccountingProperties& properties_;
};
