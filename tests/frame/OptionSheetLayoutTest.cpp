// The option sheets as the window builds them, at every font size from 6 to
// 24 points: each page, shown in turn, and every control on it lie inside the
// sheet, so no border or caption is cut.
#include "accounting/DatiSelezionaPeriodo.h"
#include "accounting/PP_SelezionaDaLista.h"
#include "accounting/ReportBilancioOpzioni.h"
#include "accounting/ReportSempliceOpzioni.h"
#include "accounting/RiassuntoIva_Parametri.h"
#include "app/frame/ExportOptionsSheet.h"
#include "app/frame/LabelSheetDialog.h"
#include "app/frame/ListPageForm.h"
#include "app/frame/PP_ChiaveTesto.h"
#include "app/frame/PP_InputBoxLista.h"
#include "app/frame/PeriodPropertyPage.h"
#include "app/frame/PeriodSheetPage.h"
#include "app/frame/ReportBilancioBasePage.h"
#include "app/frame/ReportMarginiPage.h"
#include "app/frame/TLPropertyPage.h"
#include "app/frame/TLPropertySheet.h"
#include "app/frame/VatReportSheet.h"
#include "core/ContCampo.h"
#include "core/ListaContCampo.h"
#include "core/Utf8.h"
#include "document/ColonnaList.h"
#include "export/ConvertTo_Parametri.h"
#include "reports/StampaEtichetteSheet.h"
#include "reports/StruStampaEtichette.h"

#include <QApplication>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Converts a UTF-8 literal through Utf8ToText. Every caption and row name the sheets see goes
// through it.
CStringW W(const char* utf8) {
    return Utf8ToText(utf8);
}

// What the sheets edit; it outlives every sheet made from it.
struct SheetData {
    ListaContCampo tables;
    DatiSelezionaPeriodo period;
    PP_SelezionaDaLista sortPage;
    ReportBilancioOpzioni balance;
    RiassuntoIva_Parametri vat;
    ListaContCampo vatSort;
    ConvertTo_Parametri exportOptions{1};
    ColonnaList columns;
    StruStampaEtichette labelLayout;
    // This member is declared after columns and labelLayout on purpose. Members are built in
    // declaration order, so both already exist when labelSheet is constructed over them.
    StampaEtichetteSheet labelSheet{columns, labelLayout};

    // Adds two rows, each with the name in fields 1 and 3. This gives the table-list page on the
    // first sheet content to lay out rather than an empty list.
    SheetData() {
        for (const char* name : {"Accounts", "Categories"}) {
            ContCampo row;
            row.SetText(1, W(name));
            row.SetText(3, W(name));
            tables.Add(row);
        }
    }
};

// Holds the label used in each fault message and the factory that builds a fresh sheet over the
// given SheetData.
struct SheetMaker {
    const char* name;
    std::function<std::unique_ptr<QDialog>(SheetData&)> make;
};

// The list is a function-local static, built once and shared by every font size. Each lambda
// creates its pages with new and the sheet as parent, and keeps no pointer to them.
const std::vector<SheetMaker>& Sheets() {
    static const std::vector<SheetMaker> makers = {
        {"Calculate balances by period",
         [](SheetData& d) {
             auto sheet = std::make_unique<TLPropertySheet>(nullptr, W("Calculate balances by period"));
             auto* tables = new PP_InputBoxLista(sheet.get(), W("Calculate the balances of the table"));
             // Gives the list page the rows from SheetData, so its layout is measured with entries
             // present.
             tables->Choice().rows = d.tables;
             new PeriodSheetPage(sheet.get(), d.period, 2263);
             return std::unique_ptr<QDialog>(std::move(sheet));
         }},
        {"Journal by period",
         [](SheetData& d) {
             auto sheet = std::make_unique<TLPropertySheet>(nullptr, W("Journal by period"));
             new PeriodSheetPage(sheet.get(), d.period, 2261);
             new ListPageForm(sheet.get(), d.sortPage, W("Sort Fields"));
             return std::unique_ptr<QDialog>(std::move(sheet));
         }},
        {"Enhanced balance sheet",
         [](SheetData& d) {
             auto sheet = std::make_unique<TLPropertySheet>(nullptr, W("Enhanced balance sheet"));
             // The OK and extra button captions are set before any page is added, so the buttons
             // are laid out with these longer texts.
             sheet->okCaption = W("Previe&w");
             sheet->extraCaption = W("P&rint");
             new ReportBilancioBasePage(sheet.get(), d.balance, false);
             new PeriodPropertyPage(sheet.get(), d.balance.period, 0);
             new ReportMarginiPage(sheet.get(), d.balance.margins);
             new PP_ChiaveTesto(sheet.get(), d.balance.defaultSectionTexts, d.balance.sectionTexts);
             return std::unique_ptr<QDialog>(std::move(sheet));
         }},
        {"Export",
         [](SheetData& d) {
             // This sheet takes its title and page list from the request instead of having pages
             // added to it afterwards.
             PromptService::ExportSheet request;
             request.title = W("Export");
             request.pages = {4040, 4041, 4042, 4043, 4045};
             return std::unique_ptr<QDialog>(
                 std::make_unique<ExportOptionsSheet>(nullptr, request, d.exportOptions));
         }},
        {"VAT report",
         [](SheetData& d) {
             // The VAT and label sheets are built whole by their constructors. ForEachPage reaches
             // their pages through whichever of its two branches matches.
             return std::unique_ptr<QDialog>(std::make_unique<VatReportSheet>(nullptr, d.vat, d.vatSort));
         }},
        {"Label printing",
         [](SheetData& d) {
             return std::unique_ptr<QDialog>(std::make_unique<LabelSheetDialog>(nullptr, d.labelSheet));
         }},
    };
    return makers;
}

// The application font set for a test and put back after it.
class FontSize {
public:
    // Each FontSize starts from QApplication::font(), which the previous FontSize's destructor
    // restored. So every point size is applied to the original font, not to the last test size.
    explicit FontSize(int points) : original_(QApplication::font()) {
        QFont font(original_);
        font.setPointSize(points);
        QApplication::setFont(font);
    }
    ~FontSize() { QApplication::setFont(original_); }

private:
    QFont original_;
};

// Shows each page of the sheet in turn and calls check with it.
void ForEachPage(QDialog& dialog, const std::function<void(QWidget& page, const std::string& title)>& check) {
    // A TLPropertySheet is walked through its own page API; any other dialog uses the first
    // QTabWidget found among its descendants. If neither matches, check is never called, and the
    // test catches that with its page count.
    if (auto* sheet = qobject_cast<TLPropertySheet*>(&dialog)) {
        for (int i = 0; i < sheet->GetPageCount(); ++i) {
            sheet->SetActivePage(i);
            // Events are processed after switching pages, so the newly shown page is laid out
            // before its geometry is read.
            QApplication::processEvents();
            check(*sheet->GetPage(i), sheet->GetPage(i)->windowTitle().toStdString());
        }
    } else if (auto* tabs = dialog.findChild<QTabWidget*>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            check(*tabs->widget(i), tabs->tabText(i).toStdString());
        }
    }
}

TEST(OptionSheetLayoutTest, EveryPageAndItsControlsLieInsideTheSheetAtEveryFontSize) {
    // The set collapses a fault repeated on the same widget. The final comparison then prints
    // every distinct message at once instead of stopping at the first.
    std::set<std::string> faults;
    // Covers 19 sizes, each applied to all six sheets.
    for (int points = 6; points <= 24; ++points) {
        const FontSize size(points);
        for (const SheetMaker& maker : Sheets()) {
            // The data is declared before the sheet, so it is destroyed after it, as SheetData
            // requires.
            SheetData data;
            std::unique_ptr<QDialog> sheet = maker.make(data);
            sheet->show();
            QApplication::processEvents();
            int pages = 0;
            ForEachPage(*sheet, [&](QWidget& page, const std::string& title) {
                ++pages;
                // The sheet's own rectangle in its own coordinates: origin 0,0, with the sheet's
                // width and height.
                const QRect inside = sheet->rect();
                std::vector<QWidget*> shown = {&page};
                // Only children visible relative to the sheet are kept, which leaves out the
                // controls of pages not currently shown. Separate windows are also dropped because
                // they are not placed inside the sheet.
                for (QWidget* child : page.findChildren<QWidget*>())
                    if (child->isVisibleTo(sheet.get()) && !child->isWindow()) shown.push_back(child);
                for (QWidget* widget : shown) {
                    // Maps the widget's origin into sheet coordinates and keeps its size. For
                    // example, a widget at 10,20 inside a page at 5,30 becomes a rectangle from
                    // 15,50. contains() then requires the whole rectangle to be inside, not just
                    // its corner.
                    const QRect at(widget->mapTo(sheet.get(), QPoint(0, 0)), widget->size());
                    if (!inside.contains(at))
                        faults.insert(
                            std::string(maker.name) + " page " + title + " " +
                            widget->metaObject()->className() + " " + widget->objectName().toStdString() +
                            " at " + std::to_string(points) + " pt: " + std::to_string(at.left()) + ".." +
                            std::to_string(at.right()) + " x " + std::to_string(at.top()) + ".." +
                            std::to_string(at.bottom()) + " in a sheet of " + std::to_string(inside.width()) +
                            " x " + std::to_string(inside.height()));
                }
            });
            // Fails when ForEachPage found no pages, which would otherwise pass with nothing
            // checked.
            EXPECT_GT(pages, 0) << maker.name;
            sheet->hide();
        }
    }
    // Comparing against an empty set makes a failure print every collected message.
    EXPECT_EQ(faults, std::set<std::string>());
}

} // namespace
