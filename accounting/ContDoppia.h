#pragma once
// The logic of double-entry files (group 100): VAT and foreign currencies
// follow from the file kind, the tables of a new file, the double-entry
// commands and the two menu popups of the table windows.

#include "accounting/ContBase.h"

#include <vector>

class ContDoppia : public ContBase {
public:
    // Commands of this kind, searched before those of ContBase.
    static constexpr int kCmdBalanceByPeriod = 5012;
    static constexpr int kCmdExternalAccountingReport = 9006;
    static constexpr int kCmdEnhancedBalanceSheet = 9032;
    static constexpr int kCmdBalanceSheetByClasses = 9012;
    static constexpr int kCmdAccountsWithBalanceOnly = 9011;
    static constexpr int kCmdExchangeRateVariation = 9030;
    static constexpr int kCmdCreateNewYear = 5015;
    static constexpr int kCmdUpdateOpeningBalances = 5016;
    static constexpr int kCmdSearchTransactionDifference = 5018;
    static constexpr int kCommandCount = 9;

    // Menus and their captions.
    static constexpr int kMenuAccount1 = 9010;
    static constexpr int kMenuAccount2 = 9017;
    static constexpr int kCaptionAccount1 = 9001;
    static constexpr int kCaptionAccount2 = 9002;
    static constexpr int kCaptionAccount3 = 9003;

    // A menu item: a command id, or 0 for a separator.
    static constexpr int kMenu9010[] = {5013, 5017, 0,    2260, 2261, 5018, 0, 9032,
                                        5012, 9011, 9012, 9006, 0,    5004, 0, 5019};
    static constexpr int kMenu9017[] = {5002, 5003, 5010, 0,    5021, 5022, 5023, 0,
                                        5000, 5001, 0,    9030, 0,    5015, 5016};

    ContDoppia(OrvCartella* document, const NewFileDescriptor& descriptor);
    ~ContDoppia() override;

    // The menu items of menu resource id; empty for other ids.
    static std::vector<int> GetMenuItems(int menuId);

    bool IsCurrency2Prepared() const { return currency2Prepared_; }
    void SetCurrency2Prepared(bool on) { currency2Prepared_ = on; }

    // Runs a command of this kind's own table: true when carried out; false
    // outside the table or when the command is not available yet.
    bool ExecuteOwnCommand(int commandId);

    // OrvAction.
    bool Find(int commandId, bool enableQuery, bool& enabled) override;
    bool CreateTables() override;
    int GetMenuResource(int index) override;
    int GetMenuCaption(int index) override;

private:
    bool currency2Prepared_ = false;
};
