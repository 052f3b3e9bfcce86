/*
 * Resets, loads and saves one report item's options on top of the ParametriDlgCC base fields,
 * which each override handles first. Load and Save place each field at keyBase plus its key
 * constant. ReadCommandParameters lays command-language values over whatever is already set.
 */
#include "accounting/ProspettoParam.h"

#include "services/CmdExecute_param.h"
#include "services/NamedValues.h"

namespace {

// A flag that is on is stored as 1; a flag that is off leaves no key at all.
void SaveFlag(ContCampo& bag, int key, bool on) {
    if (on)
        bag.SetInt(key, 1);
    else
        bag.RemoveKey(key);
}

} // namespace

void ProspettoParam::Reset() {
    itemKey.Clear();
    reportFile.Clear();
    groupingColumn = 0;
    includeZeroBalance = false;
    includeNoTransactions = false;
    groupTotalsOnly = false;
    signalMissingGrouping = true;
}

// Only fields whose parameter is present change. cmd_p2 fills the grouping column's name, not its
// number.
void ProspettoParam::ReadCommandParameters(const NamedValues& params) {
    ParametriDlgCC::ReadCommandParameters(params);
    CStringW options;
    params.TryGetValue(u"cmd_op", options);
    ParseLetterOption(options, u'A', includeZeroBalance);
    ParseLetterOption(options, u'B', includeNoTransactions);
    ParseLetterOption(options, u'C', groupTotalsOnly);
    ParseLetterOption(options, u'D', signalMissingGrouping);
    CStringW value;
    if (params.TryGetValue(u"cmd_p1", value)) reportFile = value;
    if (params.TryGetValue(u"cmd_p2", value)) groupingColumnName = value;
}

void ProspettoParam::Load(const ContCampo& bag, int keyBase) {
    ParametriDlgCC::Load(bag, keyBase);
    bag.GetText(keyBase + kKeyItem, itemKey);
    groupingColumn = bag.GetLong(keyBase + kKeyGroupingColumn);
    includeZeroBalance = bag.GetLong(keyBase + kKeyZeroBalance) != 0;
    includeNoTransactions = bag.GetLong(keyBase + kKeyNoTransactions) != 0;
    groupTotalsOnly = bag.GetLong(keyBase + kKeyTotalsOnly) != 0;
    signalMissingGrouping = bag.GetLong(keyBase + kKeySignalMissing) != 0;
    bag.GetText(keyBase + kKeyReportFile, reportFile);
}

// Writes the same keys that Load reads.
void ProspettoParam::Save(ContCampo& bag, int keyBase) {
    ParametriDlgCC::Save(bag, keyBase);
    bag.SetText(keyBase + kKeyItem, itemKey);
    bag.SetInt(keyBase + kKeyGroupingColumn, groupingColumn);
    SaveFlag(bag, keyBase + kKeyZeroBalance, includeZeroBalance);
    SaveFlag(bag, keyBase + kKeyNoTransactions, includeNoTransactions);
    SaveFlag(bag, keyBase + kKeyTotalsOnly, groupTotalsOnly);
    SaveFlag(bag, keyBase + kKeySignalMissing, signalMissingGrouping);
    bag.SetText(keyBase + kKeyReportFile, reportFile);
}
