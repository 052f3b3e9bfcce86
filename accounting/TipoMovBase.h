#pragma once
// The common part of an analysed transaction row: date, VAT code and VAT
// account, cost centres, the checks against the accounting period and the
// transaction lock, and what may be posted. The kinds derive their own
// records and run AnalyseCommon, DecidePostings and CheckCommon around their
// own steps.

#include "core/CStringW.h"

class ContBase;
class RowRecord;

class TipoMovBase {
public:
    // Transaction cells read here.
    static constexpr int kSystemCodeColumn = 2;
    static constexpr int kDateColumn = 1010;
    static constexpr int kCostCentre1Column = 1020;
    static constexpr int kCostCentre2Column = 1021;
    static constexpr int kCostCentre3Column = 1022;
    static constexpr int kLockNumberColumn = 1050;
    static constexpr int kVatSideAccountColumn = 1123;

    // One cost centre of the row.
    struct CostCentre {
        // The code with its prefix ('.', ',' or ';').
        CStringW account;
        CStringW currency;
        CStringW amount;
        CStringW amountInCurrency;
        bool negative = false;
        int row = -1;
        int tableId = 0;
        bool post = false;
        bool notFound = false;
        bool notInEnteredCurrency = false;
        // In a foreign currency while the VAT is split (info pane only).
        bool foreignWhileVatSplit = false;
        bool error = false;
    };

    TipoMovBase() = default;
    virtual ~TipoMovBase() = default;

    // State 0, the given row index, every flag false, every text empty,
    // every row -1 and every table id 0.
    virtual void Reset(int row);

    // The first step of every transaction analysis. False for a generated
    // row (row kind 2), which is neither analysed further nor posted.
    bool AnalyseCommon(const RowRecord& row, ContBase& owner);
    // The three cost centres of the row, each looked up (part of AnalyseCommon).
    void ReadCostCentres(const RowRecord& row, ContBase& owner);
    // Which VAT and cost-centre postings may be made.
    void DecidePostings(const RowRecord& row, const bool& hasVat);
    // The period and lock checks and the final row state; the last step.
    void CheckCommon(const RowRecord& row, ContBase& owner);

    // What the posting steps post: false when there is nothing to post or the
    // row is not posted; a negative VAT or a cost centre typed with '-'
    // reverses the sign of the amounts.
    bool GetVatPosting(CStringW& amount, CStringW& amountInCurrency) const;
    bool GetCostCentre1Posting(CStringW& amount, CStringW& amountInCurrency) const;
    bool GetCostCentre2Posting(CStringW& amount, CStringW& amountInCurrency) const;
    bool GetCostCentre3Posting(CStringW& amount, CStringW& amountInCurrency) const;
    // Cost centre 1, 2 or 3 by index 0 to 2, and what it posts.
    const CostCentre& CostCentreAt(int index) const;
    bool GetCostCentrePostingAt(int index, CStringW& amount, CStringW& amountInCurrency) const;

    // 0 correct, 1 warning, 2 error.
    int rowState = 0;
    int rowIndex = -1;
    // An error row that is not posted at all.
    bool notPosted = false;
    CStringW systemCode;
    CStringW date;
    // The row names an account, a VAT account, a cost centre or an amount.
    bool hasPostings = false;
    // Without its sign prefix.
    CStringW vatCode;
    int vatCodeRow = -1;
    bool noWarning = false;
    bool vatCodeNotFound = false;
    // The VAT values stored in the row differ from the code's current ones.
    bool vatDataDiffer = false;
    // The account part of the typed VAT account.
    CStringW vatAccount;
    CStringW vatAccountTyped;
    CStringW vatAccountCurrency;
    // Without its sign.
    CStringW postedVat;
    CStringW postedVatInCurrency;
    CStringW grossAmount;
    CStringW grossLessPostedVat;
    CStringW vatSideAccount;
    int vatAccountRow = -1;
    int vatAccountTable = 0;
    bool postVat = false;
    bool vatNegative = false;
    bool vatMarkedNegative = false;
    bool vatAccountNotFound = false;
    bool vatAccountNotInBasicCurrency = false;
    bool vatGreaterThanAmount = false;
    bool recoverableVatWrong = false;
    bool dueVatWrong = false;
    bool vatAccountUsedTwice = false;
    // The VAT account was found but has an error.
    bool vatNotPosted = false;
    bool cardPercentageWithAmountType = false;
    bool cardPercentageUsed = false;
    // A card percentage of 100 or more on an amount that includes VAT.
    bool cardPercentageTooLarge = false;
    CostCentre costCentre1;
    CostCentre costCentre2;
    CostCentre costCentre3;
    bool costCentreMinusSign = false;
    bool dateBeforeOpening = false;
    bool dateAfterClosing = false;
    bool noEntryDate = false;
    bool lockedPeriod = false;

private:
    bool GetCostCentrePosting(const CostCentre& centre, CStringW& amount, CStringW& amountInCurrency) const;
};
