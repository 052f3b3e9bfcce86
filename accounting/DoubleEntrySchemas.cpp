/*
 * Builds the column lists and starting tables of a double-entry file. Each Build*Columns function
 * appends columns to the caller's list and returns that same list. Each Create* function makes a
 * new table, builds its columns, turns them into a base view, and derives further views from that
 * base. StoreViews then stores the views, and the function sets the key, flags and first rows and
 * finally clears the modified mark. The account card and VAT report column lists start from the
 * Transactions columns with the posting columns hidden. The options multiCurrency, hasVat and
 * withAddress decide which columns and views exist at all.
 */
#include "accounting/DoubleEntrySchemas.h"

#include "document/FontStyle.h"
#include "document/NameParts.h"
#include "document/ODTabDati.h"
#include "document/RowRecord.h"
#include "document/SystemColumns.h"
#include "document/TipoVisteList.h"

#include <array>
#include <initializer_list>
#include <tuple>
#include <vector>

namespace {

using S = AccountingSchemas;
// Short names for the flag bits that Text, Amount and MakeColumn take; callers combine them, as in
// U | C | H.
constexpr int U = S::kUpper;
constexpr int C = S::kCentre;
constexpr int H = S::kHidden;
constexpr int P = S::kProtected;

// The column's text type follows the U bit, so TextType gets true only when the flags include U.
void Text(const SchemaOptions& o, ColonnaList& out, int column, int textId, int width, int flags) {
    out.InsertColumn(S::MakeColumn(o, textId, column, S::TextType((flags & U) != 0), width, flags), -1);
}

// With currency the column gets CurrencyAmountType, otherwise DocAmountType; both are built from
// the options.
void Amount(const SchemaOptions& o, ColonnaList& out, int column, int textId, int width, int flags,
            bool currency = false) {
    const FieldTypeInfo type = currency ? S::CurrencyAmountType(o) : S::DocAmountType(o);
    out.InsertColumn(S::MakeColumn(o, textId, column, type, width, flags), -1);
}

// A view that shows exactly the listed columns.
ColonnaList OnlyView(const SchemaOptions& o, const ColonnaList& base, int number, int textId,
                     std::initializer_list<int> shown, bool landscape) {
    // Every column of base is hidden first, so a column that base shows stays hidden unless it is
    // in the list. Landscape comes from the argument, whatever base had.
    ColonnaList view = S::MakeView(o, base, number, textId);
    view.HideAllColumns();
    S::SetColumnsVisible(view, shown, true);
    view.PrintSetup().Landscape = landscape;
    return view;
}

// Stores the views in the given order; view 1 goes last again so that it is
// the table's base column list.
void StoreViews(ODTabDati& table, const std::vector<ColonnaList>& views, int linesPerRow) {
    // views must not be empty: front() is the base view, and each caller passes it first.
    TipoVisteList& list = table.GetViews();
    for (const ColonnaList& view : views)
        list.SetView(view);
    list.SetView(views.front());
    // Every table opens on the base view; linesPerRow is 2 for Accounts, Totals and Exchange
    // rates, 1 for Transactions, and 2 or 1 for the account card depending on multiCurrency.
    list.SetCurrentView(TipoVisteList::kBaseView);
    list.SetLinesPerRow(linesPerRow);
}

// The view takes its orientation from the column list, which the builders set (landscape with
// multiCurrency in Accounts and Transactions).
ColonnaList BaseView(const SchemaOptions& o, const ColonnaList& columns) {
    ColonnaList view = S::MakeView(o, columns, TipoVisteList::kBaseView, S::kBaseViewText);
    view.PrintSetup().Landscape = columns.PrintSetup().Landscape;
    return view;
}

// The Transactions columns with the posting columns hidden, as the account card
// and the VAT report start from them.
ColonnaList& TransactionsWithoutPosting(const SchemaOptions& o, ColonnaList& out) {
    // Columns 1350, 1351 and 1352 are the ones BuildTransactionsColumns adds in every file, and
    // 1370 to 1372 the ones it adds only with multiCurrency, so hiding them needs no test beyond
    // that flag.
    DoubleEntrySchemas::BuildTransactionsColumns(o, out);
    S::SetColumnsVisible(out, {1350, 1351, 1352}, false);
    if (o.multiCurrency) {
        S::SetColumnsVisible(out, {1370, 1371, 1372}, false);
        out.PrintSetup().Landscape = true;
    }
    return out;
}

} // namespace

ColonnaList& DoubleEntrySchemas::BuildAccountsColumns(const SchemaOptions& o, ColonnaList& out) {
    // System columns go in before any account column, as in every builder here.
    AddSystemColumns(o.language, out);
    Text(o, out, 1010, 5020, 100, U);
    Text(o, out, 1011, 5021, 125, U);
    Text(o, out, 1012, 5022, 600, 0);
    if (o.hasVat) {
        Text(o, out, 1042, 5043, 125, U | H);
        Text(o, out, 1017, 5027, 150, U | H);
    }
    Text(o, out, 1040, 5042, 250, H);
    Text(o, out, 1041, 5041, 250, H);
    // Column 1013 is built by hand rather than through Text so that MaxLength can be set to 1,
    // limiting its cells to one character.
    ColumnRecord bclass = S::MakeColumn(o, 5023, 1013, S::TextType(true), 120, U | C);
    bclass.Type.MaxLength = 1;
    out.InsertColumn(bclass, -1);
    Text(o, out, 1014, 5024, 100, U | C);
    Text(o, out, 1015, 5025, 80, U | C | H);
    Text(o, out, 1016, 5026, 80, U | H);
    // In multi-currency files the currency columns 1050 and 1051 come before the opening 1024, and
    // 1052 falls between 1027 and 1025, because columns follow the order of these calls.
    const bool mc = o.multiCurrency;
    if (mc) {
        Text(o, out, 1050, 5044, 100, U | C);
        Amount(o, out, 1051, 5045, 250, 0, true);
    }
    // In foreign-currency files the opening balance follows from the currency opening.
    Amount(o, out, 1024, 5031, 250, mc ? P : 0);
    // Hidden and protected: shown only in the views that list them, and never typed into.
    Amount(o, out, 1026, 9110, 250, H | P);
    Amount(o, out, 1027, 9111, 250, H | P);
    if (mc) Amount(o, out, 1052, 5046, 250, P, true);
    Amount(o, out, 1025, 5032, 250, P);
    if (mc) {
        Amount(o, out, 1053, 5047, 250, H | P);
        Amount(o, out, 1054, 5048, 250, H | P);
        Amount(o, out, 1055, 5049, 250, H | P);
        Amount(o, out, 1056, 9118, 250, H | P);
        Amount(o, out, 1057, 9119, 250, H | P);
        Amount(o, out, 1058, 5052, 250, H | P);
        Amount(o, out, 1059, 5053, 250, H | P);
    }
    Amount(o, out, 1035, 5033, 250, H);
    Amount(o, out, 1036, 5034, 250, H | P);
    Amount(o, out, 1037, 5035, 250, H);
    Amount(o, out, 1038, 5036, 250, H | P);
    Amount(o, out, 1030, 5037, 250, H | P);
    Amount(o, out, 1031, 9132, 250, H | P);
    Amount(o, out, 1032, 9133, 250, H | P);
    Amount(o, out, 1034, 5039, 250, H | P);
    Amount(o, out, 1033, 5038, 250, H | P);
    // The address columns are built in a list of their own and appended as one block after every
    // amount column.
    if (o.withAddress) {
        ColonnaList address;
        S::BuildAddressColumns(o, address);
        out.AppendColumns(address);
    }
    // BaseView copies this orientation, so only multi-currency files get a landscape base view.
    out.PrintSetup().Landscape = mc;
    return out;
}

std::unique_ptr<ODTabDati> DoubleEntrySchemas::CreateAccountsTable(OrvCartella* document,
                                                                   const SchemaOptions& o) {
    auto table = std::make_unique<ODTabDati>(document, kAccountsUnit);
    table->SetNamesFromString(5008);
    ColonnaList columns;
    BuildAccountsColumns(o, columns);
    const ColonnaList base = BaseView(o, columns);
    std::vector<ColonnaList> views{base};
    // Views are stored in this order (12, then 17 and 19 with currencies, 13, 14, 15, 18, 16, 21),
    // not by number.
    views.push_back(OnlyView(o, base, 12, 5011, {1011, 1012, 1024, 1026, 1027, 1025}, false));
    if (o.multiCurrency) {
        views.push_back(OnlyView(o, base, 17, 5016, {1011, 1012, 1050, 1052, 1025, 1053, 1054}, true));
        views.push_back(OnlyView(o, base, 19, 5018, {1011, 1012, 1055, 1056, 1057, 1058, 1059}, true));
    }
    views.push_back(OnlyView(o, base, 13, 5012, {1011, 1012, 1025, 1035, 1036}, false));
    views.push_back(OnlyView(o, base, 14, 5014, {1011, 1012, 1025, 1037, 1038}, false));
    views.push_back(OnlyView(o, base, 15, 5015, {1011, 1012, 1030, 1031, 1032, 1033, 1034}, false));
    // Columns 1042 and 1017 exist only with VAT (they are added under hasVat above), so view 18
    // lists them only then.
    views.push_back(o.hasVat ? OnlyView(o, base, 18, 5017, {1011, 1012, 1042, 1017, 1040, 1041}, false)
                             : OnlyView(o, base, 18, 5017, {1011, 1012, 1040, 1041}, false));
    // The print view widens 1012 from 600 to 900 and 1025 from 250 to 320. Both columns are built
    // whatever the options, so FindColumn finds them.
    ColonnaList print = OnlyView(o, base, 16, 5013, {1011, 1012, 1025}, false);
    print.FindColumn(1012)->Width = 900;
    print.FindColumn(1025)->Width = 320;
    views.push_back(print);
    if (o.withAddress) {
        ColonnaList address = S::MakeView(o, base, 21, 5019);
        S::SetAddressViewColumns(address);
        address.PrintSetup().Landscape = true;
        views.push_back(address);
    }
    StoreViews(*table, views, 2);
    table->SetKeyColumn(1011);
    table->SetSaveRows(true);
    table->SetShown(true);
    table->SetDisplayOrder(1);
    // The new file starts with one empty row to type into; SetModified(false) comes last so that
    // neither this row nor the set-up counts as a change.
    table->AppendEmptyRow();
    table->SetModified(false);
    return table;
}

ColonnaList& DoubleEntrySchemas::BuildTransactionsColumns(const SchemaOptions& o, ColonnaList& out) {
    AddSystemColumns(o.language, out);
    S::BuildTransactionBaseColumns(o, out);
    Text(o, out, 1350, 9146, 140, U);
    Text(o, out, 1356, 9148, 300, H | P);
    Text(o, out, 1351, 9147, 140, U);
    Text(o, out, 1357, 9149, 300, H | P);
    if (o.multiCurrency) {
        // Column 1371 is inserted before 1370, so in the list the amount precedes the currency
        // code.
        out.InsertColumn(S::MakeColumn(o, 9169, 1371, S::CurrencyAmountType(o, u"0"), 220, 0), -1);
        Text(o, out, 1370, 9165, 100, U | C);
        // The rate column shows six decimals whatever the rounding the options give its type; the
        // hidden multiplier below shows two.
        ColumnRecord rate = S::MakeColumn(o, 9166, 1372, S::NumberType(12, o.amountRounding, u"0"), 220, 0);
        rate.Format = CStringW(u"0.000000");
        out.InsertColumn(rate, -1);
        ColumnRecord multiplier = S::MakeColumn(o, 9167, 1373, S::NumberType(12, 1), 200, H | P);
        multiplier.Format = CStringW(u"0.00");
        out.InsertColumn(multiplier, -1);
    }
    // Column 1352 is added in every file, after the currency columns when there are any.
    out.InsertColumn(S::MakeColumn(o, 9155, 1352, S::DocAmountType(o, u"0"), 220, 0), -1);
    if (o.hasVat) S::BuildVatTransactionColumns(o, out);
    S::BuildCostCentreColumns(o, out);
    S::BuildExpiryColumns(o, out);
    S::BuildLockColumns(o, out);
    out.PrintSetup().Landscape = o.multiCurrency;
    return out;
}

std::unique_ptr<ODTabDati> DoubleEntrySchemas::CreateTransactionsTable(OrvCartella* document,
                                                                       const SchemaOptions& o) {
    auto table = std::make_unique<ODTabDati>(document, kTransactionsUnit);
    table->SetNamesFromString(5089);
    ColonnaList columns;
    BuildTransactionsColumns(o, columns);
    ColonnaList base = BaseView(o, columns);
    // Only files with VAT have the VAT columns, so only they show them in the base view.
    if (o.hasVat) S::ShowVatColumnsBase(base);
    std::vector<ColonnaList> views{base};
    if (o.hasVat) {
        ColonnaList complete = S::MakeView(o, base, 14, 5093);
        S::ShowVatColumnsComplete(complete);
        complete.PrintSetup().Landscape = true;
        views.push_back(complete);
    }
    // Unlike OnlyView, these views keep everything base shows and only add the three listed
    // columns: view 15 adds 1020 to 1022, view 12 adds 1015 to 1017, and view 13 adds 1050, 1052
    // and 1051.
    for (const auto& [number, textId, shown] : {std::tuple{15, 5096, std::array{1020, 1021, 1022}},
                                                std::tuple{12, 5095, std::array{1015, 1016, 1017}},
                                                std::tuple{13, 5090, std::array{1050, 1052, 1051}}}) {
        ColonnaList view = S::MakeView(o, base, number, textId);
        for (int column : shown)
            view.SetColumnVisible(column, true);
        views.push_back(view);
    }
    StoreViews(*table, views, 1);
    table->SetSaveRows(true);
    table->SetShown(true);
    table->SetDisplayOrder(3);
    table->AppendEmptyRow();
    table->SetModified(false);
    return table;
}

ColonnaList& DoubleEntrySchemas::BuildTotalsColumns(const SchemaOptions& o, ColonnaList& out) {
    AddSystemColumns(o.language, out);
    Text(o, out, 1010, 9212, 150, U | P);
    Text(o, out, 1350, 9214, 150, U | H);
    Text(o, out, 1012, 5022, 800, 0);
    Text(o, out, 1014, 9215, 100, U | C | P);
    Amount(o, out, 1024, 5031, 250, P);
    Amount(o, out, 1025, 9213, 250, P);
    // The three columns 1018 to 1020 are hidden Boolean user columns sharing one type; view 12
    // below shows them.
    const FieldTypeInfo flag(FieldTypeInfo::kBool);
    const int user = H | S::kUserColumn;
    out.InsertColumn(S::MakeColumn(o, 5028, 1018, flag, 200, user), -1);
    out.InsertColumn(S::MakeColumn(o, 5029, 1019, flag, 200, user), -1);
    out.InsertColumn(S::MakeColumn(o, 5030, 1020, flag, 200, user), -1);
    return out;
}

std::unique_ptr<ODTabDati> DoubleEntrySchemas::CreateTotalsTable(OrvCartella* document,
                                                                 const SchemaOptions& o) {
    auto table = std::make_unique<ODTabDati>(document, kTotalsUnit);
    table->SetNamesFromString(9210);
    ColonnaList columns;
    BuildTotalsColumns(o, columns);
    const ColonnaList base = BaseView(o, columns);
    ColonnaList complete = S::MakeView(o, base, 12, S::kCompleteViewText);
    // The complete view adds 1350 and the three flag columns to what base shows.
    S::SetColumnsVisible(complete, {1350, 1018, 1019, 1020}, true);
    StoreViews(*table, {base, complete}, 2);

    // Group, GroupAccounts (a literal class), Description, Gr; 0 = no text.
    struct TotalsRow {
        // Text id loaded into column 1010, the key column.
        int group;
        // Literal written as it stands into column 1350; nullptr leaves that cell empty.
        const char16_t* groupAccounts;
        // Text id loaded into column 1012.
        int description;
        // Its nonzero values are the group ids of other rows: rows 1 and 2 name 9239 (row 3), rows
        // 4 and 5 name 9241 (row 6), and rows 3 and 6 name 9243 (row 7).
        int gr;
    };
    // The array has kTotalsRowCount elements, so a thirteenth initializer would not compile. For
    // example, {9223, u"2", 9224, 9239} gives a row with text 9223 in 1010, "2" in 1350, text 9224
    // in 1012 and text 9239 in 1014.
    static const TotalsRow kRows[kTotalsRowCount] = {
        {9221, u"1", 9222, 9239}, {9223, u"2", 9224, 9239}, {9239, nullptr, 9240, 9243},
        {9225, u"3", 9226, 9241}, {9227, u"4", 9228, 9241}, {9241, nullptr, 9242, 9243},
        {9243, nullptr, 9244, 0}, {9229, u"5", 9230, 0},    {9231, u"6", 9232, 0},
        {9233, nullptr, 9234, 0}, {9235, nullptr, 9236, 0}, {9237, nullptr, 9238, 0},
    };
    for (const TotalsRow& spec : kRows) {
        RowRecord row;
        row.SetCellText(1010, LoadTextInLanguage(spec.group, o.language));
        if (spec.groupAccounts) row.SetCellText(1350, CStringW(spec.groupAccounts));
        row.SetCellText(1012, LoadTextInLanguage(spec.description, o.language));
        if (spec.gr) row.SetCellText(1014, LoadTextInLanguage(spec.gr, o.language));
        // Every row gets "1" in 1019, the second of the flag columns.
        row.SetCellText(1019, CStringW(u"1"));
        row.SetStyle(BoldFontStyle());
        // Inserting at the current row count appends, so the rows keep the order of kRows.
        table->InsertRow(table->GetRowCount(), row, true);
    }
    table->SetKeyColumn(1010);
    // The key index is rebuilt after the twelve rows are in, so it covers them. Unlike Accounts
    // and Transactions, no empty row is appended.
    table->RebuildKeyIndex(true);
    table->SetSaveRows(true);
    table->SetShown(true);
    table->SetSortRefused(true);
    table->SetDisplayOrder(5);
    table->SetModified(false);
    return table;
}

ColonnaList& DoubleEntrySchemas::BuildAccountCardColumns(const SchemaOptions& o, ColonnaList& out) {
    // The card starts from the Transactions columns with posting hidden; its own columns go in a
    // separate list so that they can be placed as one block.
    TransactionsWithoutPosting(o, out);
    ColonnaList card;
    Text(o, card, 1355, 9158, 150, U | P);
    Text(o, card, 1358, 9159, 300, H | P);
    Amount(o, card, 1360, 9160, 220, P);
    Amount(o, card, 1361, 9161, 220, P);
    Amount(o, card, 1362, 9162, 220, P);
    if (o.multiCurrency) {
        Amount(o, card, 1375, 9171, 220, P, true);
        Amount(o, card, 1376, 9172, 220, P, true);
        Amount(o, card, 1377, 9173, 220, P, true);
        Amount(o, card, 1378, 9174, 220, H | P, true);
        Amount(o, card, 1379, 9175, 220, H | P, true);
        Amount(o, card, 1380, 9176, 220, H | P, true);
    }
    // Each card column goes after the previous one, starting after 1026: 1355 after 1026, 1358
    // after 1355, 1360 after 1358, and so on. The block therefore keeps its order right after
    // column 1026.
    int after = 1026;
    for (int index = 0; index < card.GetCount(); ++index) {
        const ColumnRecord* column = card.ColumnAt(index);
        out.InsertColumnAfter(*column, after);
        after = column->Number;
    }
    return out;
}

std::unique_ptr<ODTabDati> DoubleEntrySchemas::CreateAccountCardTable(OrvCartella* document,
                                                                      const SchemaOptions& o) {
    auto table = std::make_unique<ODTabDati>(document, kAccountCardUnit);
    table->SetNamesFromString(5202);
    ColonnaList columns;
    BuildAccountCardColumns(o, columns);
    const ColonnaList base = BaseView(o, columns);
    std::vector<ColonnaList> views{base};
    if (o.multiCurrency) {
        // Views 16 and 17 each drop one side of the movements: 16 hides the currency code and
        // currency amounts, 17 the amounts 1360 to 1362. View 18 hides both and shows the hidden
        // currency columns 1378 to 1380 instead.
        ColonnaList basic = S::MakeView(o, base, 16, 9142);
        S::SetColumnsVisible(basic, {1370, 1375, 1376, 1377}, false);
        ColonnaList currency = S::MakeView(o, base, 17, 9143);
        S::SetColumnsVisible(currency, {1360, 1361, 1362}, false);
        ColonnaList currency2 = S::MakeView(o, base, 18, 5097);
        S::SetColumnsVisible(currency2, {1370, 1360, 1361, 1362, 1375, 1376, 1377}, false);
        S::SetColumnsVisible(currency2, {1378, 1379, 1380}, true);
        views.insert(views.end(), {basic, currency, currency2});
    }
    if (o.hasVat) {
        ColonnaList vat = S::MakeView(o, base, 14, 5091);
        S::ShowVatColumnsPartial(vat);
        vat.PrintSetup().Landscape = true;
        views.push_back(vat);
    }
    // These two views are made in every file, after the currency and VAT views.
    ColonnaList costCentres = S::MakeView(o, base, 15, 5096);
    S::SetColumnsVisible(costCentres, {1020, 1021, 1022}, true);
    ColonnaList expiry = S::MakeView(o, base, 12, 5095);
    S::SetColumnsVisible(expiry, {1015, 1016, 1017}, true);
    views.insert(views.end(), {costCentres, expiry});
    StoreViews(*table, views, o.multiCurrency ? 2 : 1);
    // Unlike the other tables, this one sets SaveStructure, not SaveRows or Shown, and gets no
    // rows here.
    table->SetSaveStructure(true);
    table->SetDisplayOrder(8);
    // The table its rows are taken from.
    table->SetDerived(kTransactionsUnit);
    table->SetModified(false);
    return table;
}

std::unique_ptr<ODTabDati> DoubleEntrySchemas::CreateExchangeRatesTable(OrvCartella* document,
                                                                        const SchemaOptions& o) {
    auto table = std::make_unique<ODTabDati>(document, kExchangeRatesUnit);
    table->SetNamesFromString(5229);
    ColonnaList base;
    // The columns are built straight into base; no BaseView step follows, so base keeps the
    // orientation BuildExchangeRateColumns gives it.
    S::BuildExchangeRateColumns(o, false, base);
    ColonnaList complete = S::MakeView(o, base, 12, S::kCompleteViewText);
    S::SetColumnsVisible(complete, {1020, 1016, 1017, 1019, 1022}, true);
    StoreViews(*table, {base, complete}, 2);
    table->SetKeyColumn(1010);
    table->SetSaveRows(true);
    table->SetShown(true);
    table->SetDisplayOrder(7);
    table->AppendEmptyRow();
    table->SetModified(false);
    return table;
}

ColonnaList& DoubleEntrySchemas::BuildVatReportColumns(const SchemaOptions& o, ColonnaList& out) {
    TransactionsWithoutPosting(o, out);
    // The list is numbered as the base view before AddVatReportColumns extends it, and that call's
    // result is what is returned.
    out.SetViewNumber(TipoVisteList::kBaseView);
    return S::AddVatReportColumns(o, out);
}
