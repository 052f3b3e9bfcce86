// The check of a VAT-code row: its analysis, the follow-up of a change and
// its entries in the info pane.

#include "accounting/AccountKeyCounts.h"
#include "accounting/CalcoloIva.h"
#include "accounting/ContBase.h"
#include "services/InfoPane.h"
#include "accounting/TipoRigaCodIva.h"
#include "accounting/TotalsHelpers.h"
#include "core/AmountDecimal.h"
#include "core/LangString.h"
#include "document/ODTabDati.h"
#include "document/RowRecord.h"

#include <optional>

namespace {

// Column ids of a VAT-code row; kDescriptionColumn and kCurrencyColumn are also read from the VAT
// account's row in its account table.
constexpr int kGroupColumn = 1010;
constexpr int kCodeColumn = 1011;
constexpr int kDescriptionColumn = 1012;
constexpr int kGrColumn = 1013;
constexpr int kIsDueColumn = 1015;
constexpr int kVatRateColumn = 1016;
constexpr int kVatAccountColumn = 1017;
constexpr int kAmountTypeColumn = 1018;
constexpr int kRateOnGrossColumn = 1019;
constexpr int kRoundMinColumn = 1021;
constexpr int kCurrencyColumn = 1050;

// Info-pane texts.
constexpr int kRecheckNeededText = 5254;
constexpr int kCodeExistsText = 5251;
constexpr int kVatAccountNotFoundText = 5257;
constexpr int kGroupWithCodeText = 5355;
constexpr int kGroupNotFoundText = 5352;
constexpr int kGroupEqualsGrText = 5353;
constexpr int kGroupExistsText = 5349;
constexpr int kNotBasicCurrencyText = 5405;
// Amount types 0, 1 and 2 show texts 5281, 5282 and 5283, counted on from kAmountTypeWithVatText.
constexpr int kAmountTypeText = 5280;
constexpr int kAmountTypeWithVatText = 5281;

// Columns whose change alters the VAT of transactions using the code.
bool AffectsVatCalculation(int column) {
    // The code column is left out: VatCodeRowChanged handles a code change on its own, while these
    // columns only count when the row has a code.
    switch (column) {
    case kIsDueColumn:
    case kVatRateColumn:
    case kVatAccountColumn:
    case kAmountTypeColumn:
    case kRateOnGrossColumn:
    case kRoundMinColumn:
        return true;
    default:
        return false;
    }
}

// A code whose transactions carry VAT: a rate other than zero, or the
// amount is the VAT itself.
bool SplitsOffVat(const RowRecord& row) {
    CStringW type;
    row.GetCellText(kAmountTypeColumn, type);
    // An amount type of CalcoloIva::kAmountIsVat counts even with an empty or zero rate, so it is
    // tested first.
    if (type.HasText() && type.ToInt() == CalcoloIva::kAmountIsVat) return true;
    CStringW rate;
    row.GetCellText(kVatRateColumn, rate);
    if (!rate.HasText()) return false;
    AmountDecimal value;
    rate.ToDecimal(value);
    // A special decimal value counts like zero: a rate of 0 gives false, a rate of 8.1 gives true.
    return !value.IsSpecial() && !value.IsZero();
}

// A missing VAT account is named by the code that lacks it.
const CStringW& VatAccountSubject(const TipoRigaCodIva& row) {
    // Without a typed VAT account the flag can only come from SplitsOffVat, so the code names the
    // finding; the result refers into row, which must outlive it.
    return row.vatAccount.HasText() ? row.vatAccount : row.code;
}

} // namespace

// Returns false, with out only reset, when there is no VAT-code table; otherwise it fills out and
// returns true. rowState is set to the error state when any finding is raised and is not touched
// here otherwise. counts lets a pass over all rows count the keys once.
bool ContBase::AnalyseVatCodeRow(int rowIndex, const RowRecord& row, TipoRigaCodIva& out,
                                 const AccountKeyCounts* counts) const {
    out.Reset();
    if (!vatCodes) return false;
    out.Begin(rowIndex);

    row.GetCellText(kCodeColumn, out.code);
    out.group = GetKeyPartOfCell(row, kGroupColumn, 0);
    row.GetCellText(kGrColumn, out.gr);
    row.GetCellText(kVatAccountColumn, out.vatAccountTyped);
    // vatAccountTyped keeps the cell as typed; the lookups and the info pane use only its
    // account-code part.
    GetAccountCodePart(out.vatAccount, out.vatAccountTyped, 0);

    if (out.vatAccount.HasText()) {
        if (!FindAccountOrCategory(out.vatAccount, out.vatAccountTableId, out.vatAccountRow)) {
            out.vatAccountNotFound = true;
        } else if (IsDoubleEntry() && properties.multiCurrency && GetAccountTable(out.vatAccountTableId)) {
            GetAccountCellText(out.vatAccountTableId, out.vatAccountRow, kCurrencyColumn,
                               out.vatAccountCurrency);
            out.vatAccountNotInBasicCurrency = out.vatAccountCurrency != properties.baseCurrency;
        }
    } else if (out.code.HasText() && !properties.vatAccount.HasText() && SplitsOffVat(row)) {
        // Its transactions would split off VAT that no account takes.
        out.vatAccountNotFound = true;
    }

    if (out.code.HasText() || out.group.HasText() || out.gr.HasText()) {
        // A single edit counts on the spot; a pass hands in the counts it made once.
        std::optional<AccountKeyCounts> ownCounts;
        // ownCounts ends with this block, and counts only points into it inside the block.
        if (!counts)
            counts = &ownCounts.emplace(vatCodes->GetRows(), kGroupColumn, kCodeColumn, out.group, out.gr,
                                        out.code);
        if (out.code.HasText()) out.codeExistsTwice = counts->IsCodeRepeated(out.code);
        if (out.group.HasText()) {
            out.groupWithCode = out.code.HasText();
            out.groupExistsTwice = counts->IsGroupRepeated(out.group);
        }
        if (out.gr.HasText()) {
            // FirstGroupRow gives -1 when no row carries gr, which raises grNotFound; a found
            // index lets the info pane link the group's description.
            out.grRow = counts->FirstGroupRow(out.gr);
            out.grNotFound = out.grRow < 0;
            out.groupEqualsGr = out.gr == out.group;
        }
    }

    const bool anyFlag = out.codeExistsTwice || out.vatAccountNotFound || out.vatAccountNotInBasicCurrency ||
                         out.groupWithCode || out.grNotFound || out.groupEqualsGr || out.groupExistsTwice;
    if (anyFlag) out.rowState = RowRecord::kStateError;
    return true;
}

// Acts only after a change. It re-analyses the stored row, writes the state back only when it
// differs and reports an error row's messages. It then decides on a full recalculation.
void ContBase::VatCodeRowChanged(bool after, int row, int column) {
    if (!after || !vatCodes) return;
    const RowRecord* stored = vatCodes->GetRows().RowAt(row);
    CStringW code;
    if (stored) {
        const RowRecord copy(*stored);
        TipoRigaCodIva analysed;
        AnalyseVatCodeRow(row, copy, analysed);
        if (analysed.rowState != copy.GetState()) vatCodes->SetRowState(row, analysed.rowState);
        if (analysed.rowState == RowRecord::kStateError) ReportVatCodeRowMessages(analysed);
        // code stays empty for a missing row or a row without a code, so a change in a VAT column
        // then needs no recalculation; a code-column or whole-row (-1) change still sets it.
        code = analysed.code;
    }
    // A whole-row change (-1: paste, insertion, deletion) may change any code
    // or rate that transactions use.
    if (column == kCodeColumn || column == -1 || (AffectsVatCalculation(column) && code.HasText()))
        properties.mustRecalculateAll = true;
}

// Rebuilds the pane from a fresh analysis in a fixed order: the recheck notice, the red findings,
// amount-type help when that column is current, then linked descriptions of the VAT account and
// the group row.
void ContBase::ShowVatCodeRowInfo(int row, int column) {
    if (!vatCodes) return;
    InfoPane* pane = GetInfoPane();
    const RowRecord* stored = vatCodes->GetRows().RowAt(row);
    if (!pane || !stored) return;
    const RowRecord copy(*stored);
    TipoRigaCodIva analysed;
    AnalyseVatCodeRow(row, copy, analysed);

    int line = 0;
    if (properties.mustRecalculateAll) pane->AddRedEntry(line++, CStringW(), kRecheckNeededText);
    // subject refers into analysed, which outlives the loop; the array order is the order of the
    // pane's red entries.
    const struct {
        bool set;
        int textId;
        const CStringW& subject;
    } findings[] = {
        {analysed.codeExistsTwice, kCodeExistsText, analysed.code},
        {analysed.vatAccountNotFound, kVatAccountNotFoundText, VatAccountSubject(analysed)},
        {analysed.groupWithCode, kGroupWithCodeText, analysed.code},
        {analysed.grNotFound, kGroupNotFoundText, analysed.gr},
        {analysed.groupEqualsGr, kGroupEqualsGrText, analysed.gr},
        {analysed.groupExistsTwice, kGroupExistsText, analysed.group},
        {analysed.vatAccountNotInBasicCurrency, kNotBasicCurrencyText, analysed.vatAccount},
    };
    for (const auto& finding : findings)
        if (finding.set) pane->AddRedEntry(line++, finding.subject, finding.textId);

    if (column == kAmountTypeColumn) {
        const CStringW heading = LoadLangString(kAmountTypeText);
        pane->AddEntry(line++, 0, int(heading.GetLength()), heading, false, CStringW());
        CStringW typeText;
        copy.GetCellText(kAmountTypeColumn, typeText);
        // An empty type counts as 0; a type outside 0 to 2 shows the heading alone.
        const int type = typeText.HasText() ? typeText.ToInt() : 0;
        if (type >= 0 && type <= 2) {
            const CStringW meaning = LoadLangString(kAmountTypeWithVatText + type);
            pane->AddEntry(line++, 0, int(meaning.GetLength()), meaning, false, CStringW());
        }
    }

    CStringW description;
    if (analysed.vatAccountRow >= 0) {
        GetAccountCellText(analysed.vatAccountTableId, analysed.vatAccountRow, kDescriptionColumn,
                           description);
        pane->AddLinkedEntry(line++, analysed.vatAccount, description, CStringW());
    }
    if (analysed.grRow >= 0) {
        // description is overwritten with the group row's own description before the second linked
        // entry.
        vatCodes->GetCellText(analysed.grRow, kDescriptionColumn, description);
        pane->AddLinkedEntry(line++, analysed.gr, description, CStringW());
    }
}
