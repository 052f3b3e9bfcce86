/*
 * Builds the column lists and views of the shared accounting tables from SchemaOptions alone. Each
 * builder appends its columns at the end of the list (position -1) through MakeColumn, which turns
 * Flag bits into ColumnRecord settings. Callers stack several builders on one ColonnaList, then
 * derive numbered views with MakeView and adjust their visibility with SetColumnsVisible or the
 * ShowVatColumns helpers. CreateVatCodesTable and CreateVatReportTable put these together into
 * tables of units 110 and 111, register their views, make the base view current and clear the
 * modified flag, so a newly built table is not reported as changed.
 */
#include "accounting/AccountingSchemas.h"

#include "document/ODTabDati.h"
#include "document/SystemColumns.h"
#include "document/TipoVisteList.h"

#include <algorithm>
#include <array>

namespace {

using S = AccountingSchemas;

// Address text columns accept at most 1024 characters through MaxLength.
constexpr int kAddressMaxLength = 1024;
// Rates keep 12 decimals; the display formats set in BuildExchangeRateColumns show only 6 or 2 of
// them.
constexpr int kRateDecimals = 12;

// One text column: column number, name text id, width and Flag bits. Append takes textId before
// column, the reverse of this order.
struct Spec {
    int column;
    int textId;
    int width;
    int flags;
};

// upper sets uppercase on the field type directly; a kUpper bit in spec.flags would set it again
// in MakeColumn.
void AppendText(const SchemaOptions& options, ColonnaList& out, const Spec& spec, bool upper) {
    out.InsertColumn(
        S::MakeColumn(options, spec.textId, spec.column, S::TextType(upper), spec.width, spec.flags), -1);
}

void Append(const SchemaOptions& options, ColonnaList& out, int textId, int column, const FieldTypeInfo& type,
            int width, int flags) {
    out.InsertColumn(S::MakeColumn(options, textId, column, type, width, flags), -1);
}

// A null minimum leaves the rate unbounded below, as column 1013 uses.
FieldTypeInfo RateType(const char16_t* minimum) {
    return S::NumberType(kRateDecimals, 1, minimum);
}

// Takes the record by value so it can wrap MakeColumn's result directly.
ColumnRecord WithFormat(ColumnRecord record, const char16_t* format) {
    record.Format = CStringW(format);
    return record;
}

} // namespace

ColumnRecord AccountingSchemas::MakeColumn(const SchemaOptions& options, int textId, int column,
                                           const FieldTypeInfo& type, int width, int flags) {
    ColumnRecord record(options.language, textId, column, type, width);
    // A column is a system column unless kUserColumn is set; flags kCentre|kHidden = 6 gives 6 &
    // 32 = 0, so the column is a system column that is centred and invisible.
    record.System = (flags & kUserColumn) == 0;
    if (flags & kCentre) record.Alignment = ColumnRecord::kAlignCentre;
    if (flags & kHidden) record.Visible = false;
    if (flags & kProtected) record.SystemProtected = true;
    if (flags & kWrap) record.WrapText = true;
    if (flags & kUpper) record.Type.UpperCase = true;
    return record;
}

FieldTypeInfo AccountingSchemas::TextType(bool upper) {
    FieldTypeInfo type(FieldTypeInfo::kString);
    type.UpperCase = upper;
    return type;
}

FieldTypeInfo AccountingSchemas::AmountType(int decimals, int rounding, const char16_t* minimum) {
    FieldTypeInfo type(FieldTypeInfo::kAmount);
    type.Decimals = decimals;
    type.RoundingType = rounding;
    // The minimum is given as text and is applied only when a pointer is passed.
    if (minimum) type.SetMinValue(CStringW(minimum));
    return type;
}

FieldTypeInfo AccountingSchemas::DocAmountType(const SchemaOptions& options, const char16_t* minimum) {
    return AmountType(options.amountDecimals, options.amountRounding, minimum);
}

FieldTypeInfo AccountingSchemas::CurrencyAmountType(const SchemaOptions& options, const char16_t* minimum) {
    return AmountType(options.currencyDecimals, options.currencyRounding, minimum);
}

FieldTypeInfo AccountingSchemas::NumberType(int decimals, int rounding, const char16_t* minimum,
                                            const char16_t* maximum) {
    FieldTypeInfo type(FieldTypeInfo::kNumber);
    type.Decimals = decimals;
    type.RoundingType = rounding;
    if (minimum) type.SetMinValue(CStringW(minimum));
    // Both bounds are optional; NumberType(2, r, u"0", u"100") on column 1116 limits its values to
    // 0 through 100.
    if (maximum) type.SetMaxValue(CStringW(maximum));
    return type;
}

void AccountingSchemas::SetColumnsVisible(ColonnaList& list, std::initializer_list<int> columns,
                                          bool visible) {
    for (int column : columns)
        list.SetColumnVisible(column, visible);
}

ColonnaList AccountingSchemas::MakeView(const SchemaOptions& options, const ColonnaList& base, int number,
                                        int textId) {
    // A copy, so changes to the view never reach base or any other view made from it.
    ColonnaList view(base);
    view.SetViewNumber(number);
    view.SetViewNamesFromString(textId, options.language, true);
    view.SetSystemView(true);
    // Only the views that say so print landscape.
    view.PrintSetup().Landscape = false;
    return view;
}

ColonnaList& AccountingSchemas::BuildTransactionBaseColumns(const SchemaOptions& options, ColonnaList& out) {
    const FieldTypeInfo date(FieldTypeInfo::kDate);
    // Only the first date (1010) is shown; 1015 and 1018 start hidden.
    Append(options, out, 5105, 1010, date, 200, 0);
    Append(options, out, 5152, 1015, date, 200, kHidden);
    Append(options, out, 5155, 1018, date, 200, kHidden);
    // Description 1012 is 600 wide when VAT is on and 850 otherwise.
    for (const Spec& spec :
         {Spec{1011, 5106, 100, kCentre}, Spec{1019, 5108, 100, kCentre | kHidden},
          Spec{1027, 5101, 100, kHidden}, Spec{1024, 5109, 100, kCentre | kHidden},
          Spec{1012, 5107, options.hasVat ? 600 : 850, kWrap}, Spec{1026, 5100, 500, kWrap | kHidden}})
        AppendText(options, out, spec, false);
    return out;
}

ColonnaList& AccountingSchemas::BuildLockColumns(const SchemaOptions& options, ColonnaList& out) {
    // Every lock column is protected and starts hidden, so a view must make it visible explicitly.
    const int flags = kProtected | kHidden;
    AppendText(options, out, {1050, 5148, 100, flags | kCentre}, false);
    Append(options, out, 5149, 1052, DocAmountType(options), 200, flags);
    AppendText(options, out, {1051, 5150, 380, flags}, false);
    AppendText(options, out, {1053, 5151, 150, flags}, false);
    return out;
}

ColonnaList& AccountingSchemas::BuildCostCentreColumns(const SchemaOptions& options, ColonnaList& out) {
    // Three cost-centre pairs: an uppercase code, and a description that users cannot edit.
    for (const auto& [code, codeText, des, desText] :
         {std::array{1020, 5156, 1028, 5157}, std::array{1021, 5158, 1029, 5159},
          std::array{1022, 5160, 1025, 5161}}) {
        AppendText(options, out, {code, codeText, 150, kHidden}, true);
        AppendText(options, out, {des, desText, 300, kHidden | kProtected}, false);
    }
    return out;
}

ColonnaList& AccountingSchemas::BuildExpiryColumns(const SchemaOptions& options, ColonnaList& out) {
    const FieldTypeInfo date(FieldTypeInfo::kDate);
    Append(options, out, 5153, 1016, date, 200, kHidden);
    Append(options, out, 5154, 1017, date, 200, kHidden);
    return out;
}

ColonnaList& AccountingSchemas::BuildVatTransactionColumns(const SchemaOptions& options, ColonnaList& out) {
    // Every VAT column starts hidden; the ShowVatColumns helpers reveal a different subset in each
    // view.
    const int r = options.amountRounding;
    const FieldTypeInfo amount = DocAmountType(options);
    AppendText(options, out, {1111, 5119, 100, kHidden | kCentre}, true);
    AppendText(options, out, {1110, 5120, 200, kHidden | kCentre}, true);
    Append(options, out, 5121, 1112, NumberType(2, r), 100, kHidden | kProtected);
    Append(options, out, 5122, 1119, NumberType(2, r, u"0"), 100, kHidden | kProtected);
    Append(options, out, 5123, 1113, NumberType(2, r, u"0"), 150, kHidden);
    Append(options, out, 5124, 1142, amount, 200, kHidden | kProtected);
    Append(options, out, 5136, 1100, amount, 200, kHidden | kProtected);
    Append(options, out, 5127, 1115, DocAmountType(options, u"0"), 200, kHidden | kProtected);
    AppendText(options, out, {1114, 5125, 150, kHidden | kCentre | kProtected}, true);
    AppendText(options, out, {1120, 5126, 300, kHidden | kProtected}, false);
    Append(options, out, 5129, 1116, NumberType(2, r, u"0", u"100"), 120, kHidden);
    Append(options, out, 5130, 1126, amount, 200, kHidden | kProtected);
    Append(options, out, 5131, 1117, amount, 200, kHidden | kProtected);
    AppendText(options, out, {1118, 5132, 200, kHidden}, false);
    return out;
}

ColonnaList& AccountingSchemas::ShowVatColumnsBase(ColonnaList& view) {
    // The base set only turns columns on, while the partial and complete sets also hide 1113 and
    // 1142.
    SetColumnsVisible(view, {1111, 1112, 1116, 1117}, true);
    return view;
}

ColonnaList& AccountingSchemas::ShowVatColumnsPartial(ColonnaList& view) {
    SetColumnsVisible(view, {1111, 1112, 1100, 1116, 1117, 1118, 1119}, true);
    SetColumnsVisible(view, {1113, 1142}, false);
    return view;
}

ColonnaList& AccountingSchemas::ShowVatColumnsComplete(ColonnaList& view) {
    SetColumnsVisible(view, {1111, 1115, 1100, 1112, 1119, 1114, 1116, 1126, 1117, 1118}, true);
    SetColumnsVisible(view, {1113, 1142}, false);
    return view;
}

ColonnaList& AccountingSchemas::BuildAddressColumns(const SchemaOptions& options, ColonnaList& out) {
    // The list names itself as the base view before any column is added.
    out.SetViewNamesFromString(kBaseViewText, options.language, true);
    out.SetSystemView(true);
    FieldTypeInfo text(FieldTypeInfo::kString);
    text.MaxLength = kAddressMaxLength;
    const FieldTypeInfo date(FieldTypeInfo::kDate);
    const FieldTypeInfo amount = DocAmountType(options);
    struct Entry {
        int column;
        int textId;
        const FieldTypeInfo* type;
        int width;
    };
    const Entry entries[] = {
        {1100, 7271, &text, 250},   {1101, 7272, &text, 250}, {1102, 7273, &text, 450},
        {1104, 7274, &text, 450},   {1105, 7275, &text, 450}, {1106, 7276, &text, 450},
        {1107, 7277, &text, 150},   {1108, 7278, &text, 250}, {1109, 7280, &text, 100},
        {1110, 7279, &text, 250},   {1111, 7281, &text, 250}, {1113, 7283, &text, 250},
        {1112, 7282, &text, 250},   {1114, 7288, &text, 250}, {1115, 7289, &text, 250},
        {1124, 7290, &date, 250},   {1125, 7291, &date, 250}, {1126, 7292, &amount, 250},
        {1127, 7293, &amount, 250}, {1130, 7294, &text, 250}, {1131, 7295, &text, 250},
        {1132, 7296, &text, 250},   {1122, 7284, &text, 150}, {1123, 7285, &text, 500},
    };
    for (const Entry& e : entries) {
        // In the base list only 1122 and 1123 are visible; every other address column starts
        // hidden.
        const bool shown = e.column == 1122 || e.column == 1123;
        Append(options, out, e.textId, e.column, *e.type, e.width, shown ? 0 : kHidden);
    }
    return out;
}

ColonnaList& AccountingSchemas::SetAddressViewColumns(ColonnaList& view) {
    // Hides everything first, so the only columns visible are the ones listed, from both the
    // transaction and the address sets.
    view.HideAllColumns();
    SetColumnsVisible(view, {1011, 1012, 1100, 1101, 1102, 1104, 1105, 1107, 1108, 1109, 1110,
                             1111, 1112, 1113, 1114, 1115, 1124, 1126, 1130, 1131, 1132, 1123},
                      true);
    return view;
}

ColonnaList& AccountingSchemas::BuildVatCodeColumns(const SchemaOptions& options, ColonnaList& out) {
    // System columns come first, before the VAT code columns.
    AddSystemColumns(options.language, out);
    AppendText(options, out, {1010, 5071, 125, 0}, true);
    AppendText(options, out, {1011, 5070, 125, 0}, true);
    AppendText(options, out, {1012, 5072, 500, 0}, false);
    AppendText(options, out, {1013, 5073, 125, 0}, true);
    AppendText(options, out, {1022, 5074, 125, kCentre | kHidden}, false);
    AppendText(options, out, {1023, 5075, 125, kCentre | kHidden}, false);
    const FieldTypeInfo flag(FieldTypeInfo::kBool);
    Append(options, out, 5076, 1015, flag, 150, 0);
    // A whole number from 0 to 2.
    Append(options, out, 5080, 1018, NumberType(0, options.amountRounding, u"0", u"2"), 150, 0);
    Append(options, out, 5081, 1016, NumberType(2, 1, u"0"), 150, 0);
    Append(options, out, 5082, 1019, flag, 150, 0);
    AppendText(options, out, {1017, 5083, 200, 0}, true);
    // Rounding minima may be given in foreign amounts, so the finer decimals win.
    const int decimals = std::max(options.amountDecimals, options.currencyDecimals);
    // With amountDecimals 2 and currencyDecimals 4, this column takes 4 decimals.
    Append(options, out, 5084, 1021, AmountType(decimals, options.amountRounding), 200, kHidden);
    Append(options, out, 5085, 1020, flag, 200, kHidden);
    return out;
}

std::unique_ptr<ODTabDati> AccountingSchemas::CreateVatCodesTable(OrvCartella* document,
                                                                  const SchemaOptions& options) {
    // The table gets unit 110 and the names from text 5062.
    auto table = std::make_unique<ODTabDati>(document, kVatCodesUnit);
    table->SetNamesFromString(5062);
    ColonnaList base;
    BuildVatCodeColumns(options, base);
    ColonnaList view1 = MakeView(options, base, TipoVisteList::kBaseView, kBaseViewText);
    // View 10 derives from view1 and additionally shows five columns that the base view hides.
    ColonnaList view10 = MakeView(options, view1, 10, kCompleteViewText);
    SetColumnsVisible(view10, {1022, 1023, 1019, 1020, 1021}, true);
    TipoVisteList& views = table->GetViews();
    views.SetView(view1);
    views.SetView(view10);
    views.SetView(view1);
    views.SetCurrentView(TipoVisteList::kBaseView);
    views.SetLinesPerRow(2);
    // Column 1011 is the key of the table.
    table->SetKeyColumn(1011);
    table->SetSaveRows(true);
    table->SetShown(true);
    table->SetDisplayOrder(6);
    // A new table starts with one empty row, which is the only row any builder here adds.
    table->AppendEmptyRow();
    table->SetModified(false);
    return table;
}

ColonnaList& AccountingSchemas::BuildExchangeRateColumns(const SchemaOptions& options, bool withDate,
                                                         ColonnaList& out) {
    out.SetViewNamesFromString(5229, options.language, true);
    out.SetSystemView(true);
    out.SetViewNumber(TipoVisteList::kBaseView);
    out.SetViewNamesFromString(kBaseViewText, options.language, true);
    AddSystemColumns(options.language, out);
    // The date column is always present; withDate only decides whether it is shown.
    Append(options, out, 5242, 1019, FieldTypeInfo(FieldTypeInfo::kDate), 200, withDate ? 0 : kHidden);
    AppendText(options, out, {1018, 5241, 200, kCentre}, true);
    AppendText(options, out, {1010, 5232, 200, kCentre}, true);
    AppendText(options, out, {1011, 5233, 500, 0}, false);
    Append(options, out, 5243, 1020, FieldTypeInfo(FieldTypeInfo::kBool), 100, kCentre | kHidden);
    // Stored with 12 decimals and shown with six.
    out.InsertColumn(WithFormat(MakeColumn(options, 5234, 1012, RateType(u"0"), 200, kHidden), u"0.000000"),
                     -1);
    // This rate has no minimum and is shown with two decimals.
    out.InsertColumn(WithFormat(MakeColumn(options, 5235, 1013, RateType(nullptr), 200, 0), u"0.00"), -1);
    out.InsertColumn(WithFormat(MakeColumn(options, 5236, 1014, RateType(u"0"), 200, 0), u"0.000000"), -1);
    // Without a date, column 1015 is added; in the history list it does not exist at all rather
    // than being hidden.
    if (!withDate)
        out.InsertColumn(WithFormat(MakeColumn(options, 5238, 1015, RateType(u"0"), 200, 0), u"0.000000"),
                         -1);
    out.InsertColumn(WithFormat(MakeColumn(options, 5239, 1016, RateType(u"0"), 200, kHidden), u"0.000000"),
                     -1);
    out.InsertColumn(WithFormat(MakeColumn(options, 5240, 1017, RateType(u"0"), 200, kHidden), u"0.000000"),
                     -1);
    // Two whole-number columns, both at least 0 and hidden.
    Append(options, out, 5237, 1022, NumberType(0, 1, u"0"), 200, kHidden);
    Append(options, out, 5244, 1021, NumberType(0, 1, u"0"), 200, kHidden);
    return out;
}

ColonnaList& AccountingSchemas::AddVatReportColumns(const SchemaOptions& options, ColonnaList& columns) {
    // Shows 1111, 1100 and 1112 in the copied transaction columns, then adds the code columns and
    // three protected amount totals.
    columns.SetViewNamesFromString(5203, options.language, true);
    SetColumnsVisible(columns, {1111, 1100, 1112}, true);
    const int p = kProtected;
    AppendText(options, columns, {1135, 5071, 125, p | kHidden}, true);
    AppendText(options, columns, {1136, 5073, 125, p | kHidden}, true);
    Append(options, columns, 5133, 1132, DocAmountType(options), 220, p);
    Append(options, columns, 5134, 1133, DocAmountType(options), 220, p);
    Append(options, columns, 5135, 1134, DocAmountType(options), 220, p);
    // The foreign-currency amount columns exist only for multi-currency files; view 16 in
    // CreateVatReportTable is the view that shows them.
    if (options.multiCurrency) {
        const FieldTypeInfo cur = CurrencyAmountType(options);
        Append(options, columns, 5139, 1137, cur, 220, p | kHidden);
        Append(options, columns, 5137, 1138, cur, 220, p | kHidden);
        Append(options, columns, 5138, 1139, cur, 220, p | kHidden);
        Append(options, columns, 5140, 1140, cur, 220, p | kHidden);
    }
    return columns;
}

std::unique_ptr<ODTabDati> AccountingSchemas::CreateVatReportTable(OrvCartella* document,
                                                                   const SchemaOptions& options,
                                                                   const ColonnaList& base) {
    auto table = std::make_unique<ODTabDati>(document, kVatReportUnit);
    table->SetNamesFromString(5203);
    // base should already have passed through AddVatReportColumns with the same options, because
    // the views below reference its added columns.
    ColonnaList view1 = MakeView(options, base, TipoVisteList::kBaseView, kBaseViewText);
    // MakeView resets landscape, so the base view takes the setting back from base.
    view1.PrintSetup().Landscape = base.PrintSetup().Landscape;
    ColonnaList totals = MakeView(options, view1, 15, 5094);
    // The totals view (15) drops the date, document, VAT code and rate columns.
    SetColumnsVisible(totals, {1010, 1011, 1111, 1112}, false);
    ColonnaList vat = MakeView(options, view1, 12, 5091);
    ShowVatColumnsBase(vat);
    ColonnaList partial = MakeView(options, view1, 13, 5092);
    ShowVatColumnsPartial(partial);
    ColonnaList complete = MakeView(options, view1, 14, kCompleteViewText);
    ShowVatColumnsComplete(complete);
    TipoVisteList& views = table->GetViews();
    // Views are registered in this order: base, then 15, 12, 13 and 14.
    for (const ColonnaList* view : {&view1, &totals, &vat, &partial, &complete})
        views.SetView(*view);
    // The second-currency view is added only for multi-currency files; it hides the date and
    // document columns and shows 1137 to 1140.
    if (options.multiCurrency) {
        ColonnaList currency2 = MakeView(options, view1, 16, 5097);
        SetColumnsVisible(currency2, {1010, 1011}, false);
        SetColumnsVisible(currency2, {1137, 1138, 1139, 1140}, true);
        views.SetView(currency2);
    }
    views.SetView(view1);
    views.SetCurrentView(TipoVisteList::kBaseView);
    views.SetLinesPerRow(2);
    // Only the structure is set to be saved here, whereas the VAT codes table sets its rows to be
    // saved.
    table->SetSaveStructure(true);
    table->SetDisplayOrder(9);
    table->SetModified(false);
    return table;
}
