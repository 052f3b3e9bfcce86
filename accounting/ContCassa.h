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
};
