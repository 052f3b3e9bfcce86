/*
 * Checks how a properties-sheet change to a double-entry file is applied. The changes cover the
 * document's base data and its AccountingProperties. Each test builds a new file, edits copies of
 * both, and passes new and earlier values to ApplyPropertiesChange. It then checks the one undo
 * step that results, its undo and redo, the column headers, what a saved file reopens with, and
 * when previous-year rows are read again. SheetHost stands in as the document host so
 * ShowPropertiesDialog can be answered with Cancel or OK.
 */
#include "AccountingDocumentFixture.h"

#include "document/DocumentBaseData.h"
#include "document/DocumentHost.h"
#include "document/OperazioneUndo.h"
#include "document/StoriaUndo.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Column ids whose headers and cells the tests check.
constexpr int kBalance = 1025;
constexpr int kAmount = 1352;
constexpr int kVatRate = 1112;

std::string Header2(const ODTabDati* table, int column) {
    const ColumnRecord* record = table ? table->GetBaseColumns().FindColumn(column) : nullptr;
    return record ? TextToUtf8(record->GetHeader2()) : "<none>";
}

// The base sheet of the window, answered as the test says.
class SheetHost : public DocumentHost {
public:
    // Installs itself as the document host for its lifetime and puts the previous host back when
    // destroyed, so nested hosts must end in reverse order.
    SheetHost() : previous_(SetDocumentHost(this)) {}
    ~SheetHost() override { SetDocumentHost(previous_); }
    // Counts each call. With accept false it returns false and leaves the copy alone, as Cancel
    // would; otherwise it edits the first header line and returns true.
    bool ShowBaseDataSheet(DialogParent*, OrvCartella&, DocumentBaseData& edit) override {
        ++shown;
        if (!accept) return false;
        edit.Intestazione1 = u"Edited head";
        return true;
    }
    bool accept = false;
    int shown = 0;

private:
    DocumentHost* previous_;
};

} // namespace

class PropertiesApplyTest : public AccountingDocumentFixture {
protected:
    // A new file of the registered double-entry kind, as the user makes one.
    ContDoppia* NewFile(int kind) {
        // Yields null when no document is made or its logic is not a ContDoppia.
        document = list.NewDocument(NewFileDescriptor(100, kind, 100), false);
        return document ? dynamic_cast<ContDoppia*>(document->GetAction()) : nullptr;
    }
    // The sheet's OK with the working copies as changed by edit.
    template <class Edit>
    void Apply(ContBase& logic, Edit edit, int page = 0) {
        // Works on copies only, plus an untouched snapshot of the earlier properties.
        // ApplyPropertiesChange then receives both the new and the earlier values, and edit alone
        // never changes the document.
        DocumentBaseData base(document->GetBaseData());
        AccountingProperties working(logic.GetProperties());
        const AccountingProperties before(logic.GetProperties());
        edit(base, working);
        ASSERT_TRUE(logic.ApplyPropertiesChange(base, working, before, page));
    }
    std::string Param(const char16_t* key2, const char16_t* key3) const {
        CStringW value;
        document->GetParamText(value, CStringW(AccountingProperties::kKey1), CStringW(key2), CStringW(key3));
        return TextToUtf8(value);
    }
    StoriaUndo& History() const { return document->GetUndoHistory(); }
    // The accounts table serves as the table argument that Undo and Redo take.
    ODTabDati* AnyTable() const { return document->GetTable(ContBase::kAccountsId); }
};

TEST_F(PropertiesApplyTest, AddressTextsAndBaseDataAreOneStepUndoneAndRedone) {
    ContDoppia* logic = NewFile(100);
    ASSERT_NE(logic, nullptr);
    document->GetBaseData().Intestazione1 = u"Old head";
    document->GetBaseData().lastPage = 1;
    document->SetModified(false);
    // The count before applying, so the test can require exactly one new step.
    const int steps = History().GetUndoCount();

    Apply(*logic, [](DocumentBaseData& base, AccountingProperties& p) {
        base.Intestazione1 = u"New head";
        p.addressCompany = u"Neu AG";
        p.addressCity = u"Bern";
    }, 3);
    EXPECT_TRUE(document->IsModified());
    ASSERT_EQ(History().GetUndoCount(), steps + 1);
    const OperazioneUndo* step = History().TopUndo();
    EXPECT_EQ(step->GetName(), 3342);
    EXPECT_EQ(step->GetKind(), OperazioneUndo::kViewsOrParams);
    EXPECT_EQ(step->GetNext(), nullptr) << "no currency changed, no header steps";
    EXPECT_EQ(Param(u"ADDRESS", u"csAddressCompany"), "Neu AG");

    struct State {
        std::string head, company, city, storedCompany;
        int page;
        bool operator==(const State&) const = default;
    };
    // Captures base data, properties, the stored parameter and the page together, so one
    // comparison checks that undo and redo restore all of them.
    auto state = [&] {
        const AccountingProperties& p = logic->GetProperties();
        return State{Text(document->GetBaseData().Intestazione1), Text(p.addressCompany), Text(p.addressCity),
                     Param(u"ADDRESS", u"csAddressCompany"), document->GetBaseData().lastPage};
    };
    const State changed{"New head", "Neu AG", "Bern", "Neu AG", 3};
    const State original{"Old head", "", "", "", 1};
    EXPECT_EQ(state(), changed);
    ASSERT_TRUE(History().Undo(AnyTable()));
    EXPECT_EQ(state(), original);
    ASSERT_TRUE(History().Redo(AnyTable()));
    EXPECT_EQ(state(), changed);
}

TEST_F(PropertiesApplyTest, ABasicCurrencyRenamesTheHeadersAndOneUndoTakesBothBack) {
    ContDoppia* logic = NewFile(100);
    ASSERT_NE(logic, nullptr);
    ASSERT_EQ(Text(logic->GetProperties().baseCurrency), "");
    // With no base currency set, the balance header reads "Basic Currency".
    logic->ApplyCurrencyNamesToHeaders(nullptr);
    ASSERT_EQ(Header2(logic->GetAccounts(), kBalance), "Basic Currency");

    Apply(*logic, [](DocumentBaseData&, AccountingProperties& p) { p.baseCurrency = u"CHF"; });
    EXPECT_EQ(Header2(logic->GetAccounts(), kBalance), "CHF");
    EXPECT_EQ(Header2(logic->GetTransactions(), kAmount), "CHF");
    const CStringW applied = Path("applied.ac2");
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, applied));

    // One undo resets the currency and both headers; the transactions' amount header goes back to
    // empty.
    ASSERT_TRUE(History().Undo(AnyTable()));
    EXPECT_EQ(Text(logic->GetProperties().baseCurrency), "");
    EXPECT_EQ(Header2(logic->GetAccounts(), kBalance), "Basic Currency");
    EXPECT_EQ(Header2(logic->GetTransactions(), kAmount), "");
    const CStringW undone = Path("undone.ac2");
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, undone));

    // What was saved comes back so.
    struct Case {
        CStringW path;
        const char* currency;
        const char* header;
    };
    // Each saved file is opened again to check that the currency and the header written at that
    // point came back from disk.
    for (const Case& c : {Case{applied, "CHF", "CHF"}, Case{undone, "", "Basic Currency"}}) {
        bool wasOpen = false;
        OrvCartella* reopened = list.OpenDocument(c.path, nullptr, wasOpen, false, true, false, false);
        ASSERT_NE(reopened, nullptr) << c.currency;
        auto* again = dynamic_cast<ContDoppia*>(reopened->GetAction());
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(Text(again->GetProperties().baseCurrency), c.currency);
        EXPECT_EQ(Header2(again->GetAccounts(), kBalance), c.header);
        list.Close(reopened, false);
    }
}

TEST_F(PropertiesApplyTest, UndoTakesBackTheRecalculationSettings) {
    ContDoppia* logic = NewFile(110);
    ASSERT_NE(logic, nullptr);
    AddRow(logic->GetTransactions(), {{kVatRate, "8.1"}, {kAmount, "100.00"}});
    // Cleared first so that the expectation below can only pass if the apply set the flag.
    logic->GetProperties().mustRecalculateAll = false;
    ASSERT_FALSE(logic->GetProperties().manualRecalculation);

    Apply(*logic, [](DocumentBaseData&, AccountingProperties& p) {
        p.manualRecalculation = true;
        p.vatRounding = u"0.05";
    });
    const AccountingProperties& p = logic->GetProperties();
    EXPECT_TRUE(p.manualRecalculation);
    EXPECT_TRUE(p.mustRecalculateAll) << "a VAT rule changed under transactions with a rate";
    ASSERT_TRUE(History().Undo(AnyTable()));
    EXPECT_FALSE(p.manualRecalculation);
    EXPECT_FALSE(p.mustRecalculateAll);
    // Undo also empties the VAT rounding and the stored manual-recalculation parameter.
    EXPECT_EQ(Text(p.vatRounding), "");
    EXPECT_EQ(Param(u"CONTAVALORI", u"RicalcoloManuale"), "");
    ASSERT_TRUE(History().Redo(AnyTable()));
    EXPECT_TRUE(p.manualRecalculation);
    EXPECT_TRUE(p.mustRecalculateAll);
}

TEST_F(PropertiesApplyTest, ThePreviousYearsRowsAreReadAgainOnlyAfterTheirOptionsChanged) {
    {
        OrvCartella* previous = list.NewDocument(NewFileDescriptor(100, 100, 100), false);
        ASSERT_NE(previous, nullptr);
        AddRow(previous->GetTable(ContBase::kTransactionsId), {{1012, "Rent"}});
        ASSERT_TRUE(DocumentSaver::SaveToPath(*previous, Path("prev.ac2")));
        list.Close(previous, false);
    }
    ContDoppia* logic = NewFile(100);
    ASSERT_NE(logic, nullptr);
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, Path("current.ac2")));
    // Reading previous-year rows needs both the take-over option and a file name. The count read
    // here is the baseline for the checks below.
    logic->GetProperties().takeOverPreviousDescriptions = true;
    logic->GetProperties().previousYearFile = u"prev.ac2";
    logic->LoadPreviousYearRows();
    const int read = logic->GetPreviousYearRows().GetCount();
    ASSERT_GT(read, 0);

    // An address change leaves the rows already read in place. Changing previousYearFile makes
    // them be read again, and other.ac2 is never written in this test, so the count drops to 0.
    Apply(*logic, [](DocumentBaseData&, AccountingProperties& p) { p.addressName = u"Somebody"; });
    EXPECT_EQ(logic->GetPreviousYearRows().GetCount(), read);
    Apply(*logic, [](DocumentBaseData&, AccountingProperties& p) { p.previousYearFile = u"other.ac2"; });
    EXPECT_EQ(logic->GetPreviousYearRows().GetCount(), 0);
}

TEST_F(PropertiesApplyTest, TheSheetChangesNothingUntilOk) {
    ContDoppia* logic = NewFile(100);
    ASSERT_NE(logic, nullptr);
    document->GetBaseData().Intestazione1 = u"Head";
    const int steps = History().GetUndoCount();
    SheetHost host;
    // Cancel in the sheet returns false, adds no undo step and leaves the base data as it was.
    EXPECT_FALSE(logic->ShowPropertiesDialog(nullptr));
    EXPECT_EQ(host.shown, 1);
    EXPECT_EQ(History().GetUndoCount(), steps);
    EXPECT_EQ(Text(document->GetBaseData().Intestazione1), "Head");

    host.accept = true;
    ASSERT_TRUE(logic->ShowPropertiesDialog(nullptr));
    EXPECT_EQ(Text(document->GetBaseData().Intestazione1), "Edited head");
    ASSERT_EQ(History().GetUndoCount(), steps + 1);
    EXPECT_EQ(History().TopUndo()->GetName(), 3342);
    ASSERT_TRUE(History().Undo(AnyTable()));
    EXPECT_EQ(Text(document->GetBaseData().Intestazione1), "Head");

    // Without undo the change is made all the same, without a step.
    History().SetMaximum(0);
    ASSERT_TRUE(logic->ShowPropertiesDialog(nullptr));
    EXPECT_EQ(Text(document->GetBaseData().Intestazione1), "Edited head");
    EXPECT_EQ(History().GetUndoCount(), 0);
}
