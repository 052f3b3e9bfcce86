/*
 * Builds the column lists, views and starting rows of the Accounts or Categories, Transactions and
 * Account card tables of a cash-book or simple-accounting file, and the column list the VAT report
 * is made from. Each Create function fills a ColonnaList with its Build function, makes the base
 * view from it, then adds numbered views as copies of the base with some columns hidden and others
 * shown. StoreViews then writes all the views into the table. SchemaOptions decides which optional
 * columns exist (VAT, second currency, address), and the same flags are tested again when the
 * views are made.
 */
#include "accounting/CashBookSchemas.h"

#include "document/NameParts.h"
#include "document/ODTabDati.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "document/SystemColumns.h"
#include "document/TipoVisteList.h"

#include <vector>

namespace {

using S = AccountingSchemas;
// Short aliases of the column flags, combined with | in the builder calls; in Text the U bit also
// picks the text type handed to MakeColumn.
constexpr int U = S::kUpper;
constexpr int C = S::kCentre;
constexpr int H = S::kHidden;
constexpr int P = S::kProtected;

// Appends a text column at the end of out (position -1), so the call order below is the column
// order of the list.
void Text(const SchemaOptions& o, ColonnaList& out, int column, int textId, int width, int flags) {
    out.InsertColumn(S::MakeColumn(o, textId, column, S::TextType((flags & U) != 0), width, flags), -1);
}

// Appends an amount column at the end; currency picks CurrencyAmountType instead of the document's
// DocAmountType.
void Amount(const SchemaOptions& o, ColonnaList& out, int column, int textId, int width, int flags,
            bool currency = false) {
    const FieldTypeInfo type = currency ? S::CurrencyAmountType(o) : S::DocAmountType(o);
    out.InsertColumn(S::MakeColumn(o, textId, column, type, width, flags), -1);
}

// The landscape setting is copied from the column list onto the view explicitly, so a list that
// BuildTransactionColumns turned landscape also prints landscape in view 1.
ColonnaList BaseView(const SchemaOptions& o, const ColonnaList& columns) {
    ColonnaList view = S::MakeView(o, columns, TipoVisteList::kBaseView, S::kBaseViewText);
    view.PrintSetup().Landscape = columns.PrintSetup().Landscape;
    return view;
}

// A copy of the base view with the columns hidden, then the others shown.
ColonnaList ChangedView(const SchemaOptions& o, const ColonnaList& base, int number, int textId,
                        std::initializer_list<int> hide, std::initializer_list<int> show) {
    ColonnaList view = S::MakeView(o, base, number, textId);
    // Hiding runs before showing, so a column named in both lists ends up visible.
    S::SetColumnsVisible(view, hide, false);
    S::SetColumnsVisible(view, show, true);
    return view;
}

// The views in the given order; view 1 again last so that it is the table's
// base column list.
void StoreViews(ODTabDati& table, const std::vector<ColonnaList>& views, int linesPerRow) {
    TipoVisteList& list = table.GetViews();
    for (const ColonnaList& view : views)
        list.SetView(view);
    list.SetView(views.front());
    // After all the SetView calls the base view is made current again.
    list.SetCurrentView(TipoVisteList::kBaseView);
    // Accounts tables pass 2 lines per row, transaction tables 1.
    list.SetLinesPerRow(linesPerRow);
}

// The two fields of "AAAA;Account ..." in the document's language.
void CashAccountTexts(int language, CStringW& account, CStringW& description) {
    // Text 6013 holds both fields separated by the first ';'; a text without one becomes the whole
    // account and an empty description.
    const CStringW both = LoadTextInLanguage(6013, language);
    unsigned split = 0;
    if (!both.FindChar(u';', split)) {
        account = both;
        description = CStringW();
        return;
    }
    both.Mid(account, 0, split);
    // The description is everything after the separator: for a 10-character text with ';' at 4 it
    // takes the 5 characters at positions 5 to 9.
    both.Mid(description, split + 1, both.GetLength() - split - 1);
}

} // namespace

ColonnaList& CashBookSchemas::BuildAccountColumns(const SchemaOptions& o, int tableId, bool cashBook,
                                                  ColonnaList& out) {
    // Any tableId other than kAccountsUnit is treated as Categories.
    const bool accounts = tableId == kAccountsUnit;
    // The single cash account has no groups.
    const int groupFlags = cashBook && accounts ? U | P | H : U;
    AddSystemColumns(o.language, out);
    Text(o, out, 1010, 5020, 130, groupFlags);
    Text(o, out, 1011, accounts ? 5021 : 6020, 130, U);
    // Column 1350 exists only in the Categories of a cash book, and is hidden there.
    if (cashBook && !accounts) Text(o, out, 1350, 6021, 130, U | H);
    Text(o, out, 1012, 5022, 600, 0);
    if (o.hasVat) {
        Text(o, out, 1042, 5043, 125, U | H);
        Text(o, out, 1017, 5027, 150, U | C | H);
    }
    Text(o, out, 1040, 5042, 250, H);
    Text(o, out, 1041, 5041, 250, H);
    Text(o, out, 1014, 5024, 120, groupFlags | C);
    // Column 1024 exists only in Accounts; the views that hide it still name it for Categories.
    if (accounts) Amount(o, out, 1024, 5031, 250, 0);
    Amount(o, out, 1026, 6022, 200, P);
    Amount(o, out, 1027, 6023, 200, P);
    Amount(o, out, 1025, 5032, 200, P);
    Amount(o, out, 1035, 5033, 200, H);
    Amount(o, out, 1036, 5034, 200, H | P);
    Amount(o, out, 1037, 5035, 250, H);
    Amount(o, out, 1038, 5036, 250, H | P);
    Amount(o, out, 1030, 5037, 250, H | P);
    Amount(o, out, 1031, 6024, 250, H | P);
    Amount(o, out, 1032, 6025, 250, H | P);
    Amount(o, out, 1034, 5039, 250, H | P);
    Amount(o, out, 1033, 5038, 250, H | P);
    // Second-currency columns, all hidden and protected in the base view; 1055 again only in
    // Accounts.
    if (o.multiCurrency) {
        if (accounts) Amount(o, out, 1055, 5049, 250, H | P);
        Amount(o, out, 1056, 6027, 250, H | P);
        Amount(o, out, 1057, 6028, 250, H | P);
        Amount(o, out, 1058, 5052, 250, H | P);
    }
    // Address columns only for Accounts outside a cash book and only when the options ask for
    // them; they go after every other column.
    if (accounts && !cashBook && o.withAddress) {
        ColonnaList address;
        S::BuildAddressColumns(o, address);
        out.AppendColumns(address);
    }
    return out;
}

std::unique_ptr<ODTabDati> CashBookSchemas::CreateAccountTable(OrvCartella* document, const SchemaOptions& o,
                                                               int tableId, bool cashBook) {
    const bool accounts = tableId == kAccountsUnit;
    // The table starts with one empty row; a cash book's Accounts replaces it with its three fixed
    // rows further down.
    auto table = std::make_unique<ODTabDati>(document, tableId);
    table->SetNamesFromString(accounts ? 5008 : 5009);
    table->SetKeyColumn(1011);
    table->AppendEmptyRow();
    ColonnaList columns;
    BuildAccountColumns(o, tableId, cashBook, columns);
    const ColonnaList base = BaseView(o, columns);
    // The base view comes first, so StoreViews stores it once at the start and once more at the
    // end.
    std::vector<ColonnaList> views{base};
    if (o.multiCurrency)
        views.push_back(
            ChangedView(o, base, 19, 5018, {1010, 1014, 1024, 1026, 1027, 1025}, {1055, 1057, 1056, 1058}));
    views.push_back(ChangedView(o, base, 13, 5012, {1026, 1027, 1010, 1014}, {1035, 1036}));
    views.push_back(ChangedView(o, base, 14, 5014, {1026, 1027, 1010, 1014}, {1037, 1038}));
    // View 18 is changed step by step because its VAT columns are shown only when the file has
    // VAT.
    ColonnaList other = S::MakeView(o, base, 18, 5017);
    if (o.hasVat) S::SetColumnsVisible(other, {1042, 1040, 1041, 1017}, true);
    S::SetColumnsVisible(other, {1024, 1025, 1026, 1027, 1014}, false);
    S::SetColumnsVisible(other, {1350}, true);
    views.push_back(other);
    ColonnaList period =
        ChangedView(o, base, 15, 5015, {1010, 1014, 1024, 1026, 1027, 1025}, {1030, 1031, 1032});
    // The period view shows 1033 in Accounts and 1034 in Categories, on top of 1030 to 1032.
    S::SetColumnsVisible(period, {accounts ? 1033 : 1034}, true);
    views.push_back(period);
    // FindColumn is dereferenced without a test; 1012 and 1025 are added unconditionally by
    // BuildAccountColumns, so both exist in every print view.
    ColonnaList print = ChangedView(o, base, 16, 5013, {1010, 1014, 1024, 1026, 1027}, {});
    print.FindColumn(1012)->Width = 900;
    print.FindColumn(1025)->Width = 320;
    views.push_back(print);
    // The same condition as the address columns in BuildAccountColumns, so view 21 exists only
    // when those columns do.
    if (accounts && !cashBook && o.withAddress) {
        ColonnaList address = S::MakeView(o, base, 21, 5019);
        S::SetAddressViewColumns(address);
        address.PrintSetup().Landscape = true;
        views.push_back(address);
    }
    StoreViews(*table, views, 2);
    // A cash book's Accounts holds exactly three rows and is protected as a table.
    if (accounts && cashBook) {
        // An empty protected row, the cash account, another empty protected row.
        CStringW account;
        CStringW description;
        CashAccountTexts(o.language, account, description);
        RigaList rows;
        RowRecord frame;
        frame.SetProtection(kFrameRowProtection);
        RowRecord cash;
        // Column 2 gets kCashAccountCode and 1011, the key column, gets the account field of text
        // 6013.
        cash.SetCellText(2, CStringW(kCashAccountCode));
        cash.SetCellText(1011, account);
        cash.SetCellText(1012, description);
        rows.Append(frame, true);
        rows.Append(cash, true);
        rows.Append(frame, true);
        table->ReplaceAllRows(rows);
        table->SetProtectedTable(true);
    }
    // SetModified(false) comes last, so none of the setup steps leaves the new table marked as
    // changed.
    table->SetSaveRows(true);
    table->SetShown(true);
    // Accounts comes first in display order, Categories second; Transactions is 3 and the card 8.
    table->SetDisplayOrder(accounts ? 1 : 2);
    table->SetModified(false);
    return table;
}

ColonnaList& CashBookSchemas::BuildTransactionColumns(const SchemaOptions& o, bool cashBook, bool withBalance,
                                                      bool withCurrency2, ColonnaList& out) {
    // 1360 and 1361 need all three: for example CreateTransactionsTable passes withCurrency2 false
    // and never gets them, while CreateAccountCardTable passes true twice and gets them whenever
    // the file has a second currency.
    const bool currency2 = withBalance && withCurrency2 && o.multiCurrency;
    AddSystemColumns(o.language, out);
    S::BuildTransactionBaseColumns(o, out);
    Amount(o, out, 1351, 6040, 220, 0);
    Amount(o, out, 1352, 6041, 220, 0);
    if (currency2) Amount(o, out, 1360, 6043, 220, P, true);
    // Columns 1357 and 1358 are added only outside a cash book.
    if (!cashBook) {
        Text(o, out, 1357, 6037, 170, U | C);
        Text(o, out, 1358, 6038, 300, H | P);
    }
    Text(o, out, 1350, 6035, 170, U | C);
    Text(o, out, 1356, 6036, 300, H | P);
    if (withBalance) Amount(o, out, 1353, 6042, 200, P);
    if (currency2) {
        Amount(o, out, 1361, 6044, 200, P, true);
        // Adding the second-currency balance turns the list to landscape, which BaseView then
        // carries into view 1.
        out.PrintSetup().Landscape = true;
    }
    if (o.hasVat) S::BuildVatTransactionColumns(o, out);
    S::BuildCostCentreColumns(o, out);
    S::BuildExpiryColumns(o, out);
    S::BuildLockColumns(o, out);
    return out;
}

std::unique_ptr<ODTabDati> CashBookSchemas::CreateTransactionsTable(OrvCartella* document,
                                                                    const SchemaOptions& o, bool cashBook) {
    auto table = std::make_unique<ODTabDati>(document, kTransactionsUnit);
    table->SetNamesFromString(5089);
    ColonnaList columns;
    // cashBook goes in as withBalance, so only a cash book's Transactions get the running balance
    // 1353.
    BuildTransactionColumns(o, cashBook, cashBook, false, columns);
    ColonnaList base = BaseView(o, columns);
    // Without VAT the base view shows column 1356, which is otherwise hidden and protected.
    if (o.hasVat)
        S::ShowVatColumnsBase(base);
    else
        S::SetColumnsVisible(base, {1356}, true);
    std::vector<ColonnaList> views{base};
    if (o.hasVat) {
        // View 13 drops the balance and shows the full VAT columns, printing landscape.
        ColonnaList complete = S::MakeView(o, base, 13, 5093);
        S::SetColumnsVisible(complete, {1353}, false);
        S::ShowVatColumnsComplete(complete);
        complete.PrintSetup().Landscape = true;
        views.push_back(complete);
    }
    views.push_back(ChangedView(o, base, 16, 5096, {}, {1020, 1021, 1022}));
    views.push_back(ChangedView(o, base, 12, 5095, {}, {1015, 1016, 1017}));
    views.push_back(ChangedView(o, base, 15, 5090, {}, {1050, 1052, 1051}));
    StoreViews(*table, views, 1);
    table->SetSaveRows(true);
    table->SetShown(true);
    table->SetDisplayOrder(3);
    // Here the empty starting row is appended after the views are stored, unlike the account
    // tables.
    table->AppendEmptyRow();
    table->SetModified(false);
    return table;
}

std::unique_ptr<ODTabDati> CashBookSchemas::CreateAccountCardTable(OrvCartella* document,
                                                                   const SchemaOptions& o, bool cashBook) {
    auto table = std::make_unique<ODTabDati>(document, kAccountCardUnit);
    table->SetNamesFromString(5202);
    ColonnaList columns;
    // The card always has the balance and asks for the second-currency columns.
    BuildTransactionColumns(o, cashBook, true, true, columns);
    const ColonnaList base = BaseView(o, columns);
    std::vector<ColonnaList> views{base};
    if (o.hasVat) {
        ColonnaList vat = S::MakeView(o, base, 14, 5091);
        S::ShowVatColumnsBase(vat);
        views.push_back(vat);
    }
    // View 17 swaps the base amounts and balance 1351 to 1353 for their second-currency forms 1360
    // and 1361.
    if (o.multiCurrency) views.push_back(ChangedView(o, base, 17, 5097, {1351, 1352, 1353}, {1360, 1361}));
    views.push_back(ChangedView(o, base, 16, 5096, {}, {1020, 1021, 1022}));
    views.push_back(ChangedView(o, base, 12, 5095, {}, {1015, 1016, 1017}));
    StoreViews(*table, views, 1);
    // Unlike the other two tables, the card sets SetSaveStructure rather than SetSaveRows, and
    // SetShown is not called.
    table->SetSaveStructure(true);
    table->SetDisplayOrder(8);
    // The table its rows are taken from.
    table->SetDerived(kTransactionsUnit);
    table->SetModified(false);
    return table;
}

ColonnaList& CashBookSchemas::BuildVatReportColumns(const SchemaOptions& o, bool cashBook, ColonnaList& out) {
    // No balance and no second-currency columns; the list itself becomes the base view before the
    // VAT report columns are added.
    BuildTransactionColumns(o, cashBook, false, false, out);
    out.SetViewNumber(TipoVisteList::kBaseView);
    // The income, expense and balance columns and 1350 stay in the list but are hidden in the
    // report.
    S::SetColumnsVisible(out, {1350, 1351, 1352, 1353}, false);
    return S::AddVatReportColumns(o, out);
}
