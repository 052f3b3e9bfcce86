/*
 * Builds the working state of the carry-forward dialog from a stored record and writes it back.
 * The constructor copies the record, collects the balance-sheet account codes and lines for the
 * combos, takes the command's total and fills the boxes and amount texts from the record.
 * ReadControls writes the boxes and accounts back, then reads every amount, storing them only when
 * all read or the allocation is off. BoxChanged runs ReadControls before EnableAllocation, so
 * allocateResult and allocationEnabled follow the same rule.
 */
#include "accounting/DlgCD_RiportaSaldiModel.h"

#include "accounting/AccountSelectionList.h"
#include "accounting/ContDoppia.h"
#include "core/LangString.h"
#include "document/OrvCartella.h"
#include "document/TypedAmountReader.h"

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
    // Whatever the record held, its result ends as the command's total, so a stored result is
    // never the one shown.
    if (!record.resultToAllocate.HasText() || record.resultToAllocate != total) record.resultToAllocate = total;
    // With an empty total, totalText stays empty.
    if (total.HasText()) {
        totalText = total;
        totalText.InsertThousandsSeparators();
    }
    const auto flags = record.CarryFlags();
    // CarryFlags returns the flags in the Box order, so box i is flag i.
    for (int i = 0; i < kBoxCount; ++i)
        boxes[size_t(i)] = *flags[size_t(i)];
    accounts = record.allocationAccounts;
    // Shown as the user types them, so that they read back as they are.
    for (size_t i = 0; i < amounts.size(); ++i)
        amounts[i] = TypedAmountReader::EditText(record.allocationAmounts[i]);
    EnableAllocation();
}

void DlgCD_RiportaSaldiModel::EnableAllocation() {
    allocationEnabled = boxes[kBalanceSheet] && !boxes[kProfitAndLoss];
}

bool DlgCD_RiportaSaldiModel::ReadControls() {
    const auto flags = record.CarryFlags();
    for (int i = 0; i < kBoxCount; ++i)
        *flags[size_t(i)] = boxes[size_t(i)];
    for (int i = 0; i < DlgCD_RiportaSaldi_Parametri::kAllocationCount; ++i) {
        CStringW code(accounts[size_t(i)]);
        // Blanks around a typed code are dropped before it is stored.
        code.TrimChar(u' ');
        record.allocationAccounts[size_t(i)] = code;
    }
    record.allocateResult = boxes[kBalanceSheet] && !boxes[kProfitAndLoss];

    refusedLine = -1;
    refusal.Clear();
    const TypedAmountReader reader(format_);
    // A copy is read into, so a refused line leaves every amount of the record as it was.
    auto read = record.allocationAmounts;
    for (int i = 0; i < DlgCD_RiportaSaldi_Parametri::kAllocationCount; ++i) {
        const int code = reader.Read(amounts[size_t(i)], read[size_t(i)]);
        // A line that cannot be read stops the reading only while the allocation is on.
        if (code == kValidOk || !record.allocateResult) continue;
        refusedLine = i;
        CStringW field = LoadDialogControlCaption(kDialogId, kTextLineAmount);
        CStringW line;
        // For line index 1 the number is 2, which replaces "@1" in the field name.
        line.SetInt(i + 1, true);
        field.ReplaceFirst(CStringW(u"@1"), line);
        refusal = TypedAmountReader::RefusalMessage(field, amounts[size_t(i)], code);
        return false;
    }
    // All three amounts go into the record together, once every enabled line has been read.
    record.allocationAmounts = read;
    return true;
}

void DlgCD_RiportaSaldiModel::BoxChanged() {
    // The answer is not looked at here; refusedLine and refusal stay set for the caller to show.
    ReadControls();
    EnableAllocation();
}
