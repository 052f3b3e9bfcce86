// The cards and the expiry list in the window of an accounting file: the
// commands of the Account menus open their tables in the child window.
#include "AppWindowFixture.h"

#include "accounting/AccountingSheets.h"
#include "accounting/ContDoppia.h"
#include "accounting/SchedaConto_Parametri.h"
#include "app/frame/QtDataWindow.h"
#include "core/ContCampo.h"
#include "document/DataUnitPosition.h"
#include "document/ODTabDati.h"
#include "document/OrvDataView.h"

namespace {

// The sheet answers OK with the given accounts chosen.
class ChoosingSheets : public AccountingSheets {
public:
    bool CanEditAccountCardOptions() const override { return true; }
    // Marks only accounts 1000 and 4000 as chosen and clears every other row. Each item is a local
    // copy, so it has to be written back with SetAt.
    bool EditAccountCardOptions(ContBase&, SchedaConto_Parametri& params) override {
        ++asked;
        for (int i = 0; i < params.selection.items.GetCount(); ++i) {
            ContCampo item;
            params.selection.items.GetAt(i, item);
            CStringW code;
            item.GetText(AccountSelectionList::kKeyCode, code);
            const bool chosen = code == CStringW(u"1000") || code == CStringW(u"4000");
            item.SetText(AccountSelectionList::kKeyChosen, CStringW(chosen ? u"1" : u""));
            params.selection.items.SetAt(i, item);
        }
        return true;
    }
    // Counts the calls, letting a test check that the card command asked for options exactly once.
    int asked = 0;
};

class AccountCardWindowTest : public AppWindowFixture {
protected:
    void TearDown() override {
        // Restores the sheets that were active before the test, ahead of the base tear-down.
        SetAccountingSheets(previous_);
        AppWindowFixture::TearDown();
    }

    ContDoppia* OpenCards() {
        const std::filesystem::path target = folder_ / "cards.qv2";
        std::filesystem::copy_file(std::filesystem::path(ORV_SAMPLES) / "cards.qv2", target);
        Start({target.string()});
        EXPECT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
        QApplication::processEvents();
        // Returns nullptr unless exactly one document is open and it has an active data window, so
        // callers can assert before they use the logic.
        if (GetDocumentList()->GetCount() != 1 || !Client().GetActiveDataWindow()) return nullptr;
        return dynamic_cast<ContDoppia*>(GetDocumentList()->GetDocumentAt(0)->GetAction());
    }

    DataUnitPosition CurrentPosition() {
        DataUnitPosition position;
        OrvDataView* view = Client().GetActiveDataWindow()->GetCurrentView();
        // Without a current view the default position is returned.
        if (view) view->GetPosition(position);
        return position;
    }

    ChoosingSheets sheets_;
    // sheets_ is declared first, so it is already constructed when its address is installed here.
    AccountingSheets* previous_ = SetAccountingSheets(&sheets_);
};

TEST_F(AccountCardWindowTest, ExpiryDatesOpenInTheExpiryView) {
    ContDoppia* logic = OpenCards();
    ASSERT_NE(logic, nullptr);
    // Gives row 1 an expiry date in column 1016; the expiry list is then expected to hold exactly
    // one row, pointing back to source row 1.
    logic->GetTransactions()->GetRows().SetCellText(1, 1016, CStringW(u"20240315"));
    ASSERT_TRUE(Frame().QueryCommand(ContBase::kCmdShowExpiryDates).enabled);
    EXPECT_TRUE(Frame().RunCommand(ContBase::kCmdShowExpiryDates));
    QApplication::processEvents();
    const DataUnitPosition position = CurrentPosition();
    EXPECT_EQ(position.unitId, 1000);
    EXPECT_EQ(position.viewIndex, 12);
    const ODTabDati* list = logic->GetDocument()->GetTable(1000);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetRowCount(), 1);
    EXPECT_EQ(list->GetRows().RowAt(0)->GetSourceRow(), 1);
}

TEST_F(AccountCardWindowTest, AccountCardsShowTheChosenCards) {
    ContDoppia* logic = OpenCards();
    ASSERT_NE(logic, nullptr);
    ASSERT_TRUE(Frame().QueryCommand(ContBase::kCmdAccountCards).enabled);
    EXPECT_TRUE(Frame().RunCommand(ContBase::kCmdAccountCards));
    QApplication::processEvents();
    EXPECT_EQ(sheets_.asked, 1);
    EXPECT_EQ(CurrentPosition().unitId, ContBase::kAccountCardId);
    const ODTabDati* card = logic->GetAccountCard();
    std::vector<std::string> headers;
    for (int row = 0; row < card->GetRowCount(); ++row) {
        CStringW kind, title;
        // Column 3 holds the row kind and column 203 the title; only the section headers are
        // gathered, one per chosen account.
        card->GetCellText(row, 3, kind);
        card->GetCellText(row, 203, title);
        if (kind == CStringW(u"SECTION_HEADER")) headers.push_back(TextToUtf8(title));
    }
    EXPECT_EQ(headers, (std::vector<std::string>{"1000 Bank", "4000 Sales"}));
}

} // namespace
