/*
 * Reads, loads and saves the VAT report options, keeping each of the eight flags tied to one
 * letter of the "vat_op" request value and one bag key offset. The two tables below are indexed in
 * flag order, so FlagLetter, FlagKey, ReadCommandParameters, Load and Save all agree on which
 * letter and key belong to which flag. Each of the three transfer steps first runs the base
 * class's own step.
 */
#include "accounting/RiassuntoIva_Parametri.h"

#include "services/CmdExecute_param.h"
#include "services/NamedValues.h"

namespace {

// The letters don't follow flag order alphabetically: kTotalsByCode takes C and kTotalsByAccount
// takes B.
constexpr char16_t kLetters[RiassuntoIva_Parametri::kFlagCount] = {u'A', u'C', u'B', u'D',
                                                                   u'E', u'F', u'G', u'H'};
// The grouping-scheme flag came after the code-or-group ones, hence 1007 before 1005.
constexpr int kKeys[RiassuntoIva_Parametri::kFlagCount] = {1001, 1002, 1003, 1004, 1007, 1005, 1006, 1009};

} // namespace

char16_t RiassuntoIva_Parametri::FlagLetter(int flag) {
    // An out-of-range flag, including kFlagCount itself, answers the null character instead of
    // reading past the table.
    return flag >= 0 && flag < kFlagCount ? kLetters[flag] : u'\0';
}

int RiassuntoIva_Parametri::FlagKey(int flag) {
    // Also answers 0 for an out-of-range flag; for example, FlagKey(kOwnGroupingScheme) is 1007.
    return flag >= 0 && flag < kFlagCount ? kKeys[flag] : 0;
}

void RiassuntoIva_Parametri::ReadCommandParameters(const NamedValues& params) {
    ParametriDlgCC::ReadCommandParameters(params);
    CStringW value;
    // Names absent from the request leave the loaded values as they are.
    if (params.TryGetValue(u"vat_op", value)) {
        for (int i = 0; i < kFlagCount; ++i)
            ParseLetterOption(value, kLetters[i], flags[i]);
    }
    if (params.TryGetValue(u"vat_text", value)) codeOrGroup = value;
    if (params.TryGetValue(u"vat_sort", value)) sortColumn = value;
    // The report's period is the stored one: a request never changes it.
}

void RiassuntoIva_Parametri::Load(const ContCampo& bag, int keyBase) {
    ParametriDlgCC::Load(bag, keyBase);
    for (int i = 0; i < kFlagCount; ++i)
        flags[i] = bag.GetLong(keyBase + kKeys[i]) != 0;
    bag.GetText(keyBase + kKeyCodeOrGroup, codeOrGroup);
    period.Load(bag, keyBase + kKeyPeriod);
}

void RiassuntoIva_Parametri::Save(ContCampo& bag, int keyBase) {
    ParametriDlgCC::Save(bag, keyBase);
    for (int i = 0; i < kFlagCount; ++i)
        bag.SetInt(keyBase + kKeys[i], flags[i] ? 1 : 0);
    bag.SetText(keyBase + kKeyCodeOrGroup, codeOrGroup);
    period.Save(bag, keyBase + kKeyPeriod);
}
