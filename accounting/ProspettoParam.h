#pragma once
// The options of one external accounting report: the accounting-report file,
// the Accounts column whose value attaches an account to a report group, and
// which accounts and rows are listed. A double-entry file remembers several
// of them, one parameter row each, and the command language fills one from
// "cmd_op", "cmd_p1" and "cmd_p2".

#include "core/CStringW.h"
#include "document/ParametriDlgCC.h"

class ProspettoParam : public ParametriDlgCC {
public:
    static constexpr int kKeyItem = 1001;
    static constexpr int kKeyGroupingColumn = 1002;
    static constexpr int kKeyZeroBalance = 1003;
    static constexpr int kKeyNoTransactions = 1004;
    static constexpr int kKeyTotalsOnly = 1005;
    static constexpr int kKeySignalMissing = 1006;
    static constexpr int kKeyReportFile = 1008;

    ProspettoParam() { Reset(); }
    ProspettoParam(const ProspettoParam&) = default;
    ProspettoParam& operator=(const ProspettoParam&) = default;
    ~ProspettoParam() override = default;

    // Item and file emptied, no grouping column, A, B, C off, D on. The
    // grouping column's name is kept.
    void Reset();

    // "cmd_op" letters A-D, "cmd_p1" the report file, "cmd_p2" the grouping
    // column's XML name or name; each only when present.
    void ReadCommandParameters(const NamedValues& params) override;
    void Load(const ContCampo& bag, int keyBase) override;
    void Save(ContCampo& bag, int keyBase) override;

    CStringW itemKey;
    CStringW reportFile;
    CStringW groupingColumnName;
    int groupingColumn = 0;
    bool includeZeroBalance = false;
    bool includeNoTransactions = false;
    bool groupTotalsOnly = false;
    bool signalMissingGrouping = true;
};
