/*
 * Adds an export's file name, format and six flags to the parameters ParametriDlgCC keeps. They
 * are read from a command's named values, or loaded from and saved to a ContCampo at keys offset
 * by keyBase. Each method lets the base class handle its own fields first. Load and Save use the
 * same key constants, so a bag written by Save reads back the same values.
 */
#include "document/DefStrutDatiExport.h"

#include "services/CmdExecute_param.h"
#include "services/NamedValues.h"

namespace {

// Any non-empty text reads as on.
bool ReadFlag(const ContCampo& bag, int key) {
    CStringW text;
    bag.GetText(key, text);
    return text.HasText();
}

// On is stored as "1" and off as an empty text, so ReadFlag gives back the same value.
void WriteFlag(ContCampo& bag, int key, bool on) {
    bag.SetText(key, on ? CStringW(u"1") : CStringW());
}

} // namespace

DefStrutDatiExport::~DefStrutDatiExport() = default;

// After the base parameters, cmd_p1 gives the file name, and the letter A in cmd_op gives
// autocomplete.
void DefStrutDatiExport::ReadCommandParameters(const NamedValues& params) {
    ParametriDlgCC::ReadCommandParameters(params);
    params.GetValue(CStringW(u"cmd_p1"), fileName);
    CStringW options;
    params.GetValue(CStringW(u"cmd_op"), options);
    ParseLetterOption(options, u'A', autocomplete);
}

void DefStrutDatiExport::Load(const ContCampo& bag, int keyBase) {
    ParametriDlgCC::Load(bag, keyBase);
    bag.GetText(keyBase + kKeyFileName, fileName);
    // The format is read with GetLong and written with SetInt under the same key.
    format = bag.GetLong(keyBase + kKeyFormat);
    utf8 = ReadFlag(bag, keyBase + kKeyUtf8);
    selectedRowsOnly = ReadFlag(bag, keyBase + kKeySelectedRowsOnly);
    visibleColumnsOnly = ReadFlag(bag, keyBase + kKeyVisibleColumnsOnly);
    columnHeader = ReadFlag(bag, keyBase + kKeyColumnHeader);
    autocomplete = ReadFlag(bag, keyBase + kKeyAutocomplete);
    importFromClipboard = ReadFlag(bag, keyBase + kKeyFromClipboard);
}

void DefStrutDatiExport::Save(ContCampo& bag, int keyBase) {
    ParametriDlgCC::Save(bag, keyBase);
    bag.SetText(keyBase + kKeyFileName, fileName);
    bag.SetInt(keyBase + kKeyFormat, format);
    WriteFlag(bag, keyBase + kKeyUtf8, utf8);
    WriteFlag(bag, keyBase + kKeySelectedRowsOnly, selectedRowsOnly);
    WriteFlag(bag, keyBase + kKeyVisibleColumnsOnly, visibleColumnsOnly);
    WriteFlag(bag, keyBase + kKeyColumnHeader, columnHeader);
    WriteFlag(bag, keyBase + kKeyAutocomplete, autocomplete);
    WriteFlag(bag, keyBase + kKeyFromClipboard, importFromClipboard);
}
