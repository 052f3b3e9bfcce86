#pragma once
// The logic of the exchange-rate history file (kind 100.200): a document that
// holds nothing but a dated list of exchange rates (unit 105), from which the
// accounting files take their rates. Its popup creates a new series of dated
// rates from the current ones and sorts the list by date or by currency.

#include "core/CStringW.h"
#include "document/OrvAction.h"

#include <memory>

class NewFileDescriptor;
class ODTabDati;
class OrvCartella;

class StoricoCambi : public OrvAction {
public:
    static constexpr int kRatesTableId = 105;
    // Commands of menu 7400.
    static constexpr int kCmdCreateNewExchangeRateSeries = 5000;
    static constexpr int kCmdSortByDate = 5001;
    static constexpr int kCmdSortByCurrency = 5002;
    static constexpr int kMenuExchange = 7400;
    static constexpr int kCaptionExchange = 7410;
    // Texts.
    static constexpr int kNewSeriesText = 7411;
    static constexpr int kInsertDateText = 3138;
    static constexpr int kCopyRowsText = 3171;
    static constexpr int kInsertRowsUndoText = 3325;
    static constexpr int kProgramTitleText = 3201;

    StoricoCambi(OrvCartella* document, const NewFileDescriptor& descriptor);
    ~StoricoCambi() override;

    // The rates table; null until created or bound.
    ODTabDati* GetRatesTable() const { return rates_; }
    // The rates table of a new file: one empty row, views 1 and 12, list order 1.
    static std::unique_ptr<ODTabDati> CreateRatesTable(OrvCartella* document);

    // The date asked (today proposed), then CreateNewExchangeRateSeries.
    // False on Cancel or when nothing was appended.
    bool CmdCreateNewExchangeRateSeries();
    // Every current rate (a row with a currency and no date) appended as a
    // copy dated `date`, after an empty row and a bold header row; one undo
    // step over all appended rows. False when no row was appended.
    bool CreateNewExchangeRateSeries(const CStringW& date);
    // The undo history is cleared first: a sort cannot be undone.
    bool CmdSortByDate();
    bool CmdSortByCurrency();

    // OrvAction.
    bool Find(int commandId, bool enableQuery, bool& enabled) override;
    bool CreateTables() override;
    void NormalizeCellText(int tableId, int column, CStringW& text) override;
    void UpdateInfoPane(int tableId, int row, int column) override;
    int GetMenuResource(int index) override;
    int GetMenuCaption(int index) override;
    bool BindTables() override;
    // A 3.00 file's rates take the current sign of their multiplier.
    bool ConvertOldTransactions300() override;

private:
    // Sorts the rates table ascending by the three columns.
    bool SortRates(int first, int second, int third);

    ODTabDati* rates_ = nullptr;
};
