#pragma once
// The logic of cash-book (group 130) and simple-accounting (group 110) files:
// VAT and a second currency follow from the file kind; a cash book keeps one
// cash account (the Accounts row whose SysCod is "ACCOUNT") that every
// transaction posts against.

#include "accounting/ContBase.h"

#include <vector>

class ContCassa : public ContBase {
public:
    // Commands of this kind, searched before those of ContBase.
    static constexpr int kCmdEnhancedStatement = 5011;
    static constexpr int kCmdBalanceByPeriod = 5012;
    static constexpr int kCmdCreateNewYear = 5015;
    static constexpr int kCmdUpdateOpeningBalances = 5016;
    static constexpr int kCmdSearchTransactionDifference = 5018;
    static constexpr int kCommandCount = 5;

    // Menus and their captions.
    static constexpr int kMenuCash1 = 6010;
    static constexpr int kMenuCash2 = 6011;
    static constexpr int kMenuSimple1 = 6012;
    static constexpr int kMenuSimple2 = 6013;
    static constexpr int kCaptionCash1 = 6060;
    static constexpr int kCaptionCash2 = 6061;
    static constexpr int kCaptionSimple1 = 6062;
    static constexpr int kCaptionSimple2 = 6064;

    static constexpr int kGroupSimple = 110;
    static constexpr int kGroupCashBook = 130;

    ContCassa(OrvCartella* document, const NewFileDescriptor& descriptor);
    ~ContCassa() override;

    // Runs a command of this kind's own table: true when carried out; false
    // outside the table or when the command is not available yet.
    bool ExecuteOwnCommand(int commandId);
    // Whether a command of the own table is built (enabled).
    bool IsOwnCommandBuilt(int commandId) const;

    // OrvAction.
    bool Find(int commandId, bool enableQuery, bool& enabled) override;
    bool CreateTables() override;
    int GetMenuResource(int index) override;
    int GetMenuCaption(int index) override;

    // The cash account: the Accounts row whose SysCod (column 2) is "ACCOUNT",
    // -1 without one; its cell (empty without it); its Account (1011).
    int FindCashAccountRow() const;
    CStringW GetCashAccountCell(int column) const;
    CStringW GetCashAccountKey() const;

    // The account or category key a row names: cut before the first ":" (or,
    // with minusSeparates and no ":", before the first "-"); empty when it
    // then begins with "[".
    static CStringW NormalizeKey(const CStringW& text, bool minusSeparates);
    // Income minus expenses with the document's decimals; empty for zero or
    // when both are empty.
    CStringW NetAmount(const CStringW& income, const CStringW& expenses) const;

    // Account cards (the last block of ContCassa.cpp): table 120 refilled
    // with the card of an account, a category or a cost centre ('.', ',', ';').
    ODTabDati* BuildAccountCard(SchedaConto_Parametri& options) override;
    // Title, opening row, caption and period of the card; the table (100 or
    // 101) and row where the key was found, or 0 and -1.
    void StartAccountCard(SchedaConto_Parametri& options, int& tableId, int& row);
    // A positive amount adds to Income, any other (without its sign) to
    // Expenses; with a second currency its conversion adds to 1360.
    void SetCardAmounts(RowRecord& row, const CStringW& amount);
    // Sorted, running balances, balance-before-period and totals rows, and
    // the check of the final balance against the key's row.
    void FinishAccountCard(SchedaConto_Parametri& options, int tableId, int row);
    // An amount of the basic currency in the second currency (its decimals);
    // empty for an empty amount or rate.
    CStringW ConvertCardAmountToCurrency2(const CStringW& amount) const;
};
