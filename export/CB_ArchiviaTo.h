#pragma once
// The whole-file export of an accounting file: the chosen accounting tables
// with the transactions' computed columns, the VAT report of the export
// period, Accounts and Categories once more with one group of columns per
// period, the VAT report once per period and the card of every account and
// category. The parts after the tables are built one table after another
// while the file is written, never held whole. Everything the export changes
// in the document for its parts is put back before it returns, on every
// path; a part that cannot be written fails the export and leaves the
// previous target as it was.

#include "document/WholeFileExporter.h"
#include "export/ArchiviaTo.h"

#include <memory>
#include <vector>

class CB_ArchiviaTo_parametri;
class ContBase;
class DatiSelezionaPeriodo;

class CB_ArchiviaTo : public ArchiviaTo, public WholeFileExporter {
public:
    static constexpr int kAccountsPeriodsName = 5180;
    static constexpr int kCategoriesPeriodsName = 5181;
    static constexpr int kPeriodView = 15;
    static constexpr int kFirstPeriodColumn = 14990;
    static constexpr int kAccountCardsHeading = 5501;

    CB_ArchiviaTo(OrvCartella* document, int type);
    ~CB_ArchiviaTo() override;

    bool AskOptions() override;
    bool Export() override;
    bool ShouldExportUnit(const OrvDataUnit* unit) const override;

    CB_ArchiviaTo_parametri& GetAccountingOptions();

    // The dialog numbers of the sheet's pages, in order.
    static std::vector<int> AccountingSheetPages(int type, bool hasVat);

    // The range the period parts cover: the export period, or without one
    // the transactions' dates bounded by the accounting's; widened to whole
    // years when asked. False when no begin and end dates are found.
    bool ResolveExportPeriod(DatiSelezionaPeriodo& out, bool wholeYears) const;

    // WholeFileExporter
    void SetDefaultOptions() override { ArchiviaTo::SetDefaultOptions(); }
    void LoadOptions() override { ArchiviaTo::LoadOptions(); }
    void ReadCommandParameters(const NamedValues& parameters) override;
    bool Execute(bool askOptions) override { return ArchiviaTo::Execute(askOptions); }

protected:
    bool EditOptionsInSheet(const PromptService::ExportSheet& sheet) override;

private:
    // The period copies of Accounts and Categories appended to tables; they
    // live in periodTables_ until the file is written. Nothing without a
    // usable range.
    void BuildAccountsPeriods(std::vector<ODTabDati*>& tables);
    // The VAT report once per period, as repeated tables; in XML inside
    // "VatReportPeriods" with the column definitions once. The report's
    // properties and rows are put back afterwards.
    bool WriteVatReportPeriods(ConvertTabellaTo& writer, ExportText& out);
    // The card of every account and category, as repeated tables; in XML
    // inside "AccountsCards". The last card stays in the card table.
    bool WriteAccountCards(ConvertTabellaTo& writer, ExportText& out);

    ContBase* logic_ = nullptr;
    // The journal this export built (the document keeps it); null before.
    ODTabDati* journal_ = nullptr;
    std::vector<std::unique_ptr<ODTabDati>> periodTables_;
};
