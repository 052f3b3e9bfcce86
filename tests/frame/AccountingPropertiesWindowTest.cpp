// "File and accounting properties" of the company sample in the window
// (offscreen, real widgets): the accounting pages before the file's, an
// invalid opening date that keeps the sheet open, and a currency and an
// address that are saved with the file and taken back by one Undo. Each page
// of the samples and examples shows what the file stores (an empty combo
// for an account not stored), an OK without a change leaves the file as it
// was, and an account chosen from a list is what is stored.
#include "AppWindowFixture.h"
#include "tests/support/ScopedLocale.h"

#include "accounting/ContBase.h"
#include "accounting/PP_DatiBase_Cassa_Multi.h"
#include "accounting/PP_DatiBase_ContBase_Address.h"
#include "accounting/PP_DatiBase_ContBase_Base.h"
#include "accounting/PP_DatiBase_Doppia_Multi.h"
#include "app/frame/TLComboBox.h"
#include "app/frame/TLEdit.h"
#include "app/frame/TLPropertyPage.h"
#include "app/frame/TLPropertySheet.h"
#include "document/DocumentSaver.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "document/StoriaUndo.h"
#include "grid/DocumentCommandTable.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// Looks up the page's child widget whose object name is the control id written in decimal, so id
// 1203 finds the child named "1203"; it gives null when the page has no such child, and callers
// check for that before use.
template <class Control> Control* Find(const QWidget& page, int id) {
    return page.findChild<Control*>(QString::number(id));
}

// Adds four helpers to the window fixture: copying a file before opening it, taking a snapshot of
// what a file stores, listing the differences between two snapshots, and driving the properties
// sheet through a callback.
class AccountingPropertiesWindowTest : public AppWindowFixture {
protected:
    // A copy of a built sample or example, opened in the window.
    OrvCartella* OpenCopy(const std::string& source) {
        // Each copy gets a new name in the test's own folder (copy-1.qv2, then copy-2.qv2, because
        // the counter is raised before use), so a test never opens or writes the built sample
        // itself.
        const std::filesystem::path target = folder_ / ("copy-" + std::to_string(++copies_) + ".qv2");
        std::error_code error;
        // With default options copy_file reports an error when the target already exists; the
        // unique name keeps that from happening across the cases of one test.
        if (!std::filesystem::copy_file(source, target, error)) {
            ADD_FAILURE() << source << ": " << error.message();
            return nullptr;
        }
        return Client().OpenFile(Utf8ToText(target.string()));
    }

    // The accounting properties and the base data as the file stores them,
    // one parameter row a line.
    static std::vector<std::string> Stored(OrvCartella& document, const ContBase& logic) {
        // Properties come first and base data second, in one list, so two snapshots of the same
        // document line up row for row.
        RigaList rows;
        logic.GetProperties().Write(&rows);
        document.GetBaseData().WriteTo(rows);
        std::vector<std::string> lines;
        for (int i = 0; i < rows.GetCount(); ++i) {
            const ContCampo& values = rows.RowAt(i)->Values();
            std::string line;
            // Walks the keys from NextKey(0) until the result is no longer positive; keys 3 and 7
            // holding "CHF" and "" become "3=CHF|7=|", so an empty value still shows up in the
            // line.
            for (int key = values.NextKey(0); key > 0; key = values.NextKey(key)) {
                CStringW value;
                values.GetText(key, value);
                line += std::to_string(key) + "=" + TextToUtf8(value) + "|";
            }
            lines.push_back(line);
        }
        return lines;
    }

    // The lines that differ, as "before -> after".
    static std::vector<std::string> Changes(const std::vector<std::string>& before,
                                            const std::vector<std::string>& after) {
        std::vector<std::string> changes;
        for (size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
            const std::string was = i < before.size() ? before[i] : "<none>";
            const std::string is = i < after.size() ? after[i] : "<none>";
            if (was != is) changes.push_back(was + " -> " + is);
        }
        return changes;
    }

    // The sheet shows each page in turn, then its first page again, and
    // visit runs on each page shown; the sheet ends with OK when visit
    // answers true for every page, else with Cancel.
    using Visit = std::function<bool(TLPropertySheet& sheet, QWidget& page, int dialogId)>;
    // The properties command opens the sheet modally and blocks inside RouteCommand, so the
    // answering has to run from a timer inside the sheet's event loop.
    void RunSheet(const Visit& visit) {
        bool done = false;
        // Until a sheet is the active modal widget, the answer polls again every 10 ms; once done
        // is set it stops re-arming itself.
        std::function<void()> answer = [&] {
            auto* sheet = qobject_cast<TLPropertySheet*>(QApplication::activeModalWidget());
            if (!sheet) {
                if (!done) QTimer::singleShot(10, answer);
                return;
            }
            done = true;
            // The sheet goes back to the page it opened on before it closes, so whichever page was
            // active when OK was pressed stays as it was.
            const int start = sheet->GetCurrentIndex();
            bool ok = true;
            for (int i = 0; i < sheet->GetPageCount(); ++i) {
                // SetActivePage returns false when the current page refuses to be left, for
                // instance because it fails its check; the loop stops there and the sheet is
                // cancelled.
                if (!sheet->SetActivePage(i)) {
                    ADD_FAILURE() << "page " << i << " refused to be left";
                    ok = false;
                    break;
                }
                // visit is called before `&& ok` is evaluated, so every page is still visited
                // after an earlier failure, and ok becomes false for good once any visit fails.
                ok = visit(*sheet, *sheet->GetPage(i), sheet->GetPage(i)->GetDialogId()) && ok;
            }
            EXPECT_TRUE(sheet->SetActivePage(start));
            // Cancel on any failure, so a failed visit never stores anything.
            sheet->Button(ok ? OrvDialogWindow::kIdOk : OrvDialogWindow::kIdCancel)->click();
        };
        QTimer::singleShot(0, answer);
        // RouteCommand returns only after the sheet has closed; done being true shows that a sheet
        // actually appeared.
        ASSERT_TRUE(Client().RouteCommand(DocumentCommandTable::kCmdProperties));
        EXPECT_TRUE(done);
    }

    // Counts the copies made in this test, to name them.
    int copies_ = 0;
};

using ForeignCurrency = PP_DatiBase_Doppia_Multi;

TEST_F(AccountingPropertiesWindowTest, AnInvalidDateKeepsTheSheetOpenAndOkIsOneUndoStep) {
    Start();
    OrvCartella* document = Client().OpenFile(Utf8ToText(DoubleEntryFile()));
    ASSERT_NE(document, nullptr);
    auto* logic = dynamic_cast<ContBase*>(document->GetAction());
    ASSERT_NE(logic, nullptr);
    // Kept so the check after Undo compares against the value the file started with.
    const CStringW currencyBefore = logic->GetProperties().baseCurrency;
    const int steps = document->GetUndoHistory().GetUndoCount();

    // An opening date that does not exist, in the user's form.
    CStringW valid(u"20240228");
    // Turns the fixed date into the user's locale form; "31" replacing the first "28" gives 31
    // February, which has no such day, while the rest keeps the locale's layout.
    valid.FormatLocaleDateFullYear();
    const std::string validText = TextToUtf8(valid);
    std::string invalidText = validText;
    invalidText.replace(invalidText.find("28"), 2, "31");

    std::string tabs;
    std::string message;
    // 0 before the first OK, 1 while the refusal is pending or answered, 2 once the valid OK is
    // pressed; the same answer uses it to choose its step.
    int stage = 0;
    std::function<void()> answer = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            message = box->windowTitle().toStdString() + "|" + box->text().toStdString();
            // Accepting returns control into the sheet's OK handler, which keeps the sheet open
            // after the refusal.
            box->accept();
        } else if (auto* sheet = qobject_cast<TLPropertySheet*>(modal)) {
            ASSERT_TRUE(sheet->SetActivePage(0));
            QWidget& page = *sheet->GetPage(0);
            auto* opening = Find<TLEdit>(page, PP_DatiBase_ContBase_Base::kControlOpeningDate);
            ASSERT_NE(opening, nullptr);
            if (stage == 0) {
                for (int i = 0; i < sheet->GetPageCount(); ++i)
                    tabs += sheet->GetPage(i)->windowTitle().trimmed().toStdString() + "|";
                opening->setText(QString::fromStdString(invalidText));
                stage = 1;
                // The refusal's box runs inside this click; the timer answers it.
                QTimer::singleShot(10, answer);
                sheet->Button(OrvDialogWindow::kIdOk)->click();
                return;
            }
            // Second pass over the same sheet: the date is made valid again, and the currency and
            // the address are changed, so one OK carries several changes.
            opening->setText(QString::fromStdString(validText));
            auto* currency = Find<TLComboBox>(page, PP_DatiBase_ContBase_Base::kControlCurrency);
            currency->setCurrentIndex(-1);
            currency->setEditText(QStringLiteral("chf"));
            // Page 2 is Address in the tab order checked below, and its first control is the
            // company line.
            ASSERT_TRUE(sheet->SetActivePage(2));
            Find<TLEdit>(*sheet->GetPage(2), PP_DatiBase_ContBase_Address::kControls[0])
                ->setText(QStringLiteral("Neu AG"));
            stage = 2;
            sheet->Button(OrvDialogWindow::kIdOk)->click();
            return;
        }
        // Reached when no box or sheet is modal yet, and after a box was answered; it re-arms the
        // timer so the next run finds the sheet at stage 1.
        if (stage < 2) QTimer::singleShot(10, answer);
    };
    QTimer::singleShot(0, answer);
    ASSERT_TRUE(Client().RouteCommand(DocumentCommandTable::kCmdProperties));

    EXPECT_EQ(tabs, "Accounting|Options|Address|VAT/Sales tax|Other|Password|Texts|");
    EXPECT_EQ(message, "Orvane|" + invalidText + " Invalid date ");
    EXPECT_EQ(TextToUtf8(logic->GetProperties().baseCurrency), "CHF");
    EXPECT_EQ(TextToUtf8(logic->GetProperties().openingDate), "20240228");
    EXPECT_EQ(TextToUtf8(logic->GetProperties().addressCompany), "Neu AG");
    // The index of the page active when OK was pressed is stored in the base data.
    EXPECT_EQ(document->GetBaseData().lastPage, 2);
    // All changes of the one OK make exactly one undo step.
    ASSERT_EQ(document->GetUndoHistory().GetUndoCount(), steps + 1);

    StoriaUndo& history = document->GetUndoHistory();
    // A single Undo takes back both the currency and the address.
    ASSERT_TRUE(history.Undo(document->GetUnitAt(0)));
    EXPECT_EQ(logic->GetProperties().baseCurrency, currencyBefore);
    EXPECT_EQ(TextToUtf8(logic->GetProperties().addressCompany), "");
    // Redone so that the file saved next holds the changes.
    ASSERT_TRUE(history.Redo(document->GetUnitAt(0)));

    // Saved with the file and read back.
    const CStringW path = Utf8ToText((folder_ / "saved.qv2").string());
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, path));
    ASSERT_TRUE(GetDocumentList()->Close(document, false));
    bool wasOpen = false;
    // Reading the file back from disk proves the values were written to the file, not only kept in
    // memory.
    OrvCartella* reopened = GetDocumentList()->OpenDocument(path, nullptr, wasOpen, false, true, false, false);
    ASSERT_NE(reopened, nullptr);
    auto* readBack = dynamic_cast<ContBase*>(reopened->GetAction());
    ASSERT_NE(readBack, nullptr);
    EXPECT_EQ(TextToUtf8(readBack->GetProperties().baseCurrency), "CHF");
    EXPECT_EQ(TextToUtf8(readBack->GetProperties().addressCompany), "Neu AG");
}

TEST_F(AccountingPropertiesWindowTest, AnUntouchedOkShowsAndKeepsWhatEachFileStores) {
    const std::string samples = std::string(ORV_SAMPLES) + "/";
    const std::string examples = std::string(ORV_EXAMPLES) + "/";
    // "-" in the shown columns means the Foreign currency page never appeared, because that is the
    // value set before the sheet runs; "" means the page appeared with an empty combo.
    const struct {
        std::string file;
        // The exchange rate accounts are removed from the copy first.
        bool withoutExchangeAccounts;
        // Shown by the Foreign currency page, "-" when there is none.
        const char* profitShown;
        const char* lossShown;
        const char* profitStored;
        const char* lossStored;
    } cases[] = {
        {samples + "company.qv2", false, "-", "-", "", ""},
        {samples + "currency.qv2", false, "6800 \tExchange rate profit", "6900 \tExchange rate loss", "6800",
         "6900"},
        {examples + "currency.qv2", false, "6800 \tExchange rate profit", "6900 \tExchange rate loss", "6800",
         "6900"},
        {samples + "currency.qv2", true, "", "", "", ""},
        {samples + "cashbook.qv2", false, "-", "-", "", ""},
        {samples + "simple.qv2", false, "-", "-", "", ""},
        {examples + "chart.qv2", false, "-", "-", "", ""},
    };
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + (c.withoutExchangeAccounts ? " without exchange accounts" : ""));
        OrvCartella* document = OpenCopy(c.file);
        ASSERT_NE(document, nullptr);
        auto* logic = dynamic_cast<ContBase*>(document->GetAction());
        ASSERT_NE(logic, nullptr);
        // The accounts are cleared in memory and the modified flag is reset, so the untouched OK
        // is measured against a clean document.
        if (c.withoutExchangeAccounts) {
            logic->GetProperties().exchangeProfitAccount.Clear();
            logic->GetProperties().exchangeLossAccount.Clear();
            document->SetModified(false);
        }
        EXPECT_EQ(TextToUtf8(logic->GetProperties().exchangeProfitAccount), c.profitStored);
        EXPECT_EQ(TextToUtf8(logic->GetProperties().exchangeLossAccount), c.lossStored);
        ASSERT_FALSE(document->IsModified());
        const std::vector<std::string> before = Stored(*document, *logic);
        const int steps = document->GetUndoHistory().GetUndoCount();

        std::string profitShown = "-";
        std::string lossShown = "-";
        std::string currency2Shown;
        RunSheet([&](TLPropertySheet&, QWidget& page, int dialogId) {
            // Other pages pass unchanged.
            if (dialogId != ForeignCurrency::kDialogId) return true;
            const auto* profit = Find<TLComboBox>(page, ForeignCurrency::kControlProfitAccount);
            const auto* loss = Find<TLComboBox>(page, ForeignCurrency::kControlLossAccount);
            const auto* currency2 = Find<TLComboBox>(page, ForeignCurrency::kControlCurrency2);
            // A failed visit makes RunSheet cancel, so nothing is stored.
            if (!profit || !loss || !currency2) {
                ADD_FAILURE() << "a combo of the Foreign currency page is missing";
                return false;
            }
            profitShown = profit->currentText().toStdString();
            lossShown = loss->currentText().toStdString();
            currency2Shown = currency2->currentText().toStdString();
            return true;
        });
        EXPECT_EQ(profitShown, c.profitShown);
        EXPECT_EQ(lossShown, c.lossShown);
        // No second currency is stored: none is shown.
        EXPECT_EQ(TextToUtf8(logic->GetProperties().currency2), currency2Shown);

        EXPECT_EQ(TextToUtf8(logic->GetProperties().exchangeProfitAccount), c.profitStored);
        EXPECT_EQ(TextToUtf8(logic->GetProperties().exchangeLossAccount), c.lossStored);
        // An empty list means no stored row changed.
        EXPECT_EQ(Changes(before, Stored(*document, *logic)), std::vector<std::string>());
        EXPECT_FALSE(document->IsModified());
        EXPECT_EQ(document->GetUndoHistory().GetUndoCount(), steps);
        ASSERT_TRUE(GetDocumentList()->Close(document, false));
    }
}

TEST_F(AccountingPropertiesWindowTest, AnAccountChosenFromTheListIsStoredAndTheOtherStaysEmpty) {
    Start();
    OrvCartella* document = OpenCopy(std::string(ORV_SAMPLES) + "/currency.qv2");
    ASSERT_NE(document, nullptr);
    auto* logic = dynamic_cast<ContBase*>(document->GetAction());
    ASSERT_NE(logic, nullptr);
    logic->GetProperties().exchangeProfitAccount.Clear();
    logic->GetProperties().exchangeLossAccount.Clear();
    document->SetModified(false);
    const int steps = document->GetUndoHistory().GetUndoCount();

    // Items read like "6900 \tExchange rate profit", so a prefix match picks the account by its
    // number.
    RunSheet([](TLPropertySheet&, QWidget& page, int dialogId) {
        if (dialogId != ForeignCurrency::kDialogId) return true;
        auto* loss = Find<TLComboBox>(page, ForeignCurrency::kControlLossAccount);
        if (!loss) return false;
        const int row = loss->findText(QStringLiteral("6900"), Qt::MatchStartsWith);
        EXPECT_GE(row, 0);
        loss->setCurrentIndex(row);
        // A missing item makes the visit fail, and RunSheet then cancels.
        return row >= 0;
    });
    // Only the account number is stored, not the item's text.
    EXPECT_EQ(TextToUtf8(logic->GetProperties().exchangeLossAccount), "6900");
    EXPECT_EQ(TextToUtf8(logic->GetProperties().exchangeProfitAccount), "");
    EXPECT_TRUE(document->IsModified());
    // Choosing the account marks the file modified and adds one undo step.
    EXPECT_EQ(document->GetUndoHistory().GetUndoCount(), steps + 1);
}

TEST_F(AccountingPropertiesWindowTest, ACashBooksRateIsReadAsACellReadsItOrRefusedOnItsPage) {
    // '.' decimals, the apostrophe between thousands: "1,085.5" is no number of the user's.
    LocaleValues values;
    values.decimalSeparator = u".";
    values.thousandsSeparator = u"'";
    // Held in an optional so the locale can end once the sheet has closed, before the checks run.
    std::optional<ScopedLocale> locale(std::in_place, values);
    Start();
    // A cash book with a second currency, saved and opened in a window.
    OrvCartella* made = GetDocumentList()->NewDocument(NewFileDescriptor(110, 140, 100), false);
    ASSERT_NE(made, nullptr);
    auto* madeLogic = dynamic_cast<ContBase*>(made->GetAction());
    ASSERT_NE(madeLogic, nullptr);
    // The new file's kind must have a second currency for the cash book's rate page to exist.
    ASSERT_TRUE(madeLogic->GetProperties().multiCurrency);
    madeLogic->GetProperties().currency2Rate = u"0.500000000000";
    const CStringW path = Utf8ToText((folder_ / "cash.qv2").string());
    ASSERT_TRUE(DocumentSaver::SaveToPath(*made, path));
    ASSERT_TRUE(GetDocumentList()->Close(made, false));
    OrvCartella* document = Client().OpenFile(path);
    ASSERT_NE(document, nullptr);
    auto* logic = dynamic_cast<ContBase*>(document->GetAction());
    ASSERT_NE(logic, nullptr);

    std::string refusal;
    std::string rateWhileRefused;
    bool stayedOnThePage = false;
    bool focusedOnTheRate = false;
    int stage = 0;
    // Shots still pending when the test ends go with it.
    QObject shots;
    std::function<void()> answer = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            refusal = box->windowTitle().toStdString() + "|" + box->text().toStdString();
            box->accept();
            return;
        }
        auto* sheet = qobject_cast<TLPropertySheet*>(modal);
        if (!sheet) {
            QTimer::singleShot(10, &shots, answer);
            return;
        }
        int pageIndex = -1;
        // The page is found by its dialog id, not by its position, so the test does not depend on
        // the tab order.
        for (int i = 0; i < sheet->GetPageCount(); ++i)
            if (sheet->GetPage(i)->GetDialogId() == PP_DatiBase_Cassa_Multi::kDialogId) pageIndex = i;
        ASSERT_GE(pageIndex, 0);
        ASSERT_TRUE(sheet->SetActivePage(pageIndex));
        TLPropertyPage& page = *sheet->GetPage(pageIndex);
        auto* rate = Find<TLEdit>(page, PP_DatiBase_Cassa_Multi::kControlRate);
        ASSERT_NE(rate, nullptr);
        rate->setText(QStringLiteral("1,085.5"));
        stage = 1;
        // The refusal box runs inside the click, so the timer is armed before it.
        QTimer::singleShot(10, &shots, answer);
        sheet->Button(OrvDialogWindow::kIdOk)->click();
        // Read after the click returns, that is after the box was answered: the sheet and the rate
        // page are still shown, and focus is on the rate.
        stayedOnThePage = sheet->isVisible() && page.isVisible();
        focusedOnTheRate = sheet->focusWidget() == rate;
        // The refused text must not have reached the stored rate.
        rateWhileRefused = TextToUtf8(logic->GetProperties().currency2Rate);
        // The apostrophe is this locale's thousands separator, so "1'085.5" reads as 1085.5 and is
        // stored as "1085.500000000000".
        rate->setText(QStringLiteral("1'085.5"));
        stage = 2;
        sheet->Button(OrvDialogWindow::kIdOk)->click();
    };
    QTimer::singleShot(0, &shots, answer);
    ASSERT_TRUE(Client().RouteCommand(DocumentCommandTable::kCmdProperties));
    locale.reset();

    // Stage 2 shows that both OK clicks ran.
    EXPECT_EQ(stage, 2);
    EXPECT_EQ(refusal, "Orvane|Exchange rate (1,085.5): Must be a numeric value");
    EXPECT_TRUE(stayedOnThePage);
    EXPECT_TRUE(focusedOnTheRate);
    EXPECT_EQ(rateWhileRefused, "0.500000000000");
    EXPECT_EQ(TextToUtf8(logic->GetProperties().currency2Rate), "1085.500000000000");
}

} // namespace
