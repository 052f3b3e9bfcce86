#pragma once
// The column sets the accounting kinds share: transaction base, lock,
// cost-centre, expiry and VAT columns, the address columns of Accounts, the
// exchange-rate columns, the VAT codes table (110) and the VAT report table
// (111). Builders only make columns and views; they never touch rows (beyond
// the one empty row of a new VAT codes table).
//
// Everything a builder needs from the document comes in SchemaOptions, so the
// schemas can be built and checked without an accounting object.

#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/FieldTypeInfo.h"

#include <initializer_list>
#include <memory>

class ODTabDati;
class OrvCartella;

struct SchemaOptions {
    // Language of the column names; 0 is the current one.
    int language = 0;
    int amountDecimals = 2;
    int amountRounding = 1;
    // Foreign-currency amounts (currencyFormat).
    int currencyDecimals = 2;
    int currencyRounding = 1;
    bool hasVat = false;
    bool multiCurrency = false;
    // Address columns in Accounts.
    bool withAddress = false;
};

class AccountingSchemas {
public:
    // Column flags of ColumnSpec.
    enum Flag {
        kUpper = 1,
        kCentre = 2,
        kHidden = 4,
        kProtected = 8,
        kWrap = 16,
        // A column the user may remove (not a system column).
        kUserColumn = 32,
    };

    // Views every table shares.
    static constexpr int kBaseViewText = 3206;     // "Base;Base"
    static constexpr int kCompleteViewText = 3207; // "Complete;Complete"

    // A system column named by a text entry, with the flags above.
    static ColumnRecord MakeColumn(const SchemaOptions& options, int textId, int column,
                                   const FieldTypeInfo& type, int width, int flags);
    // Field types.
    static FieldTypeInfo TextType(bool upper);
    static FieldTypeInfo AmountType(int decimals, int rounding, const char16_t* minimum = nullptr);
    static FieldTypeInfo DocAmountType(const SchemaOptions& options, const char16_t* minimum = nullptr);
    static FieldTypeInfo CurrencyAmountType(const SchemaOptions& options, const char16_t* minimum = nullptr);
    static FieldTypeInfo NumberType(int decimals, int rounding, const char16_t* minimum = nullptr,
                                    const char16_t* maximum = nullptr);

    // Visibility of a set of columns; numbers the list lacks are skipped.
    static void SetColumnsVisible(ColonnaList& list, std::initializer_list<int> columns, bool visible);
    // A view: a copy of base, numbered and named, marked as a system view.
    static ColonnaList MakeView(const SchemaOptions& options, const ColonnaList& base, int number,
                                int textId);

    static ColonnaList& BuildTransactionBaseColumns(const SchemaOptions& options, ColonnaList& out);
    static ColonnaList& BuildLockColumns(const SchemaOptions& options, ColonnaList& out);
    static ColonnaList& BuildCostCentreColumns(const SchemaOptions& options, ColonnaList& out);
    static ColonnaList& BuildExpiryColumns(const SchemaOptions& options, ColonnaList& out);
    static ColonnaList& BuildVatTransactionColumns(const SchemaOptions& options, ColonnaList& out);

    static ColonnaList& ShowVatColumnsBase(ColonnaList& view);
    static ColonnaList& ShowVatColumnsPartial(ColonnaList& view);
    static ColonnaList& ShowVatColumnsComplete(ColonnaList& view);

    static ColonnaList& BuildAddressColumns(const SchemaOptions& options, ColonnaList& out);
    static ColonnaList& SetAddressViewColumns(ColonnaList& view);

    static ColonnaList& BuildVatCodeColumns(const SchemaOptions& options, ColonnaList& out);
    static std::unique_ptr<ODTabDati> CreateVatCodesTable(OrvCartella* document,
                                                          const SchemaOptions& options);

    // withDate: the history file's list (a shown date, no opening rate).
    static ColonnaList& BuildExchangeRateColumns(const SchemaOptions& options, bool withDate,
                                                 ColonnaList& out);

    // Turns a copy of the kind's transaction columns into the VAT report's list.
    static ColonnaList& AddVatReportColumns(const SchemaOptions& options, ColonnaList& columns);
    static std::unique_ptr<ODTabDati>
    CreateVatReportTable(OrvCartella* document, const SchemaOptions& options, const ColonnaList& base);

    // Unit ids and list orders of the shared tables.
    static constexpr int kVatCodesUnit = 110;
    static constexpr int kVatReportUnit = 111;
};
