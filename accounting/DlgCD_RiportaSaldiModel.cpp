#include "accounting/DlgCD_RiportaSaldiModel.h"

#include "accounting/AccountSelectionList.h"
#include "accounting/ContDoppia.h"
#include "document/OrvCartella.h"

DlgCD_RiportaSaldiModel::DlgCD_RiportaSaldiModel(ContDoppia& owner, const DlgCD_RiportaSaldi_Parametri& source,
                                                 const CStringW& total)
    : record(source) {
    if (const OrvCartella* document = owner.GetDocument()) format_ = document->GetBaseData().amountFormat;
    AccountSelectionList list;
    list.balanceSheetOnly = true;
    if (owner.GetProperties().multiCurrency) list.currencyFilter = owner.GetProperties().baseCurrency;
    list.Fill(owner.GetAccounts(), -1, -1, CStringW(), false);
    // One walk of the list: reaching each item by its index walks it again.
    list.items.ForEach([this](void* element) {
        const auto& item = *static_cast<const ContCampo*>(element);
        CStringW code, line;
        item.GetText(AccountSelectionList::kKeyCode, code);
        item.GetText(AccountSelectionList::kKeyLine, line);
        accountCodes.push_back(code);
        accountLines.push_back(line);
    });
    if (!record.resultToAllocate.HasText() || record.resultToAllocate != total) record.resultToAllocate = total;
    if (total.HasText()) {
        totalText = total;
        totalText.InsertThousandsSeparators();
    }
    const auto flags = record.CarryFlags();
    for (int i = 0; i < kBoxCount; ++i)
        boxes[size_t(i)] = *flags[size_t(i)];
    accounts = record.allocationAccounts;
    amounts = record.allocationAmounts;
    EnableAllocation();
}

void DlgCD_RiportaSaldiModel::EnableAllocation() {
    allocationEnabled = boxes[kBalanceSheet] && !boxes[kProfitAndLoss];
}

void DlgCD_RiportaSaldiModel::ReadControls() {
    const auto flags = record.CarryFlags();
    for (int i = 0; i < kBoxCount; ++i)
        *flags[size_t(i)] = boxes[size_t(i)];
    for (int i = 0; i < DlgCD_RiportaSaldi_Parametri::kAllocationCount; ++i) {
        CStringW code(accounts[size_t(i)]);
        code.TrimChar(u' ');
        record.allocationAccounts[size_t(i)] = code;
        AmountDecimal amount;
        amount.SetText(amounts[size_t(i)]);
        CStringW text;
        RoundDecimalToText(amount, text, format_, false);
        record.allocationAmounts[size_t(i)] = text;
    }
    record.allocateResult = boxes[kBalanceSheet] && !boxes[kProfitAndLoss];
}

void DlgCD_RiportaSaldiModel::BoxChanged() {
    ReadControls();
    EnableAllocation();
}
