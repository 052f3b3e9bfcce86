/*
 * Label layout. It loads and saves its measures and flags in a key bag at offsets from a key base,
 * and keeps the arrangement as a numbered list of field codes. ComposeLabel walks the codes for
 * one row, joining cell texts into lines stored under successive keys from kLabelFirstLineKey.
 * BuildLabels runs ComposeLabel for each non-empty row, within the selection when asked, and tags
 * each label with its row number.
 */
#include "reports/StruStampaEtichette.h"

#include "core/ListaContCampo.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/FieldTypeInfo.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "services/MsgMgr.h"

#include <algorithm>
#include <cmath>

namespace {

// Keys after the key base.
constexpr int kKeyPageMarginRight = 10;
constexpr int kKeyPageMarginLeft = 11;
constexpr int kKeyPageMarginTop = 12;
constexpr int kKeyPageMarginBottom = 13;
constexpr int kKeyLabelMarginRight = 14;
constexpr int kKeyLabelMarginLeft = 15;
constexpr int kKeyLabelMarginTop = 16;
constexpr int kKeyLabelMarginBottom = 17;
constexpr int kKeyAcross = 18;
constexpr int kKeyDown = 19;
constexpr int kKeyCentreHorizontally = 24;
constexpr int kKeyCentreVertically = 25;
constexpr int kKeyReduceToFit = 26;
constexpr int kKeyBaseSize = 27;
constexpr int kKeyMinimumSize = 28;
constexpr int kKeyLandscape = 29;
constexpr int kKeyWarnTooLong = 30;

// A measure read from a bag: a text that is no finite number reads as 0.
double Measure(const ContCampo& bag, int key) {
    const double value = bag.GetDouble(key);
    return std::isfinite(value) ? value : 0;
}

// Measures are stored as whole numbers, held in the int range.
int WholeMeasure(double value) {
    if (!std::isfinite(value)) return 0;
    // Clamping before the cast keeps large values from overflowing int; e.g. 3e10 stores
    // 2147483647. The cast drops the fraction, so 12.7 stores 12.
    return int(std::clamp(value, -2147483647.0, 2147483647.0));
}

void AppendLine(ContCampo& label, CStringW& line, int& key) {
    // Lines past ContCampo::kMaxKey are dropped. The line is still cleared so the next one starts
    // empty, and key grows only when a line is stored.
    if (key <= ContCampo::kMaxKey) label.SetText(key++, line);
    line = CStringW();
}

} // namespace

void StruStampaEtichette::Load(const ContCampo& bag, int keyBase) {
    ParametriDlgCC::Load(bag, keyBase);
    // Each flag reads any nonzero int as true. Counts and sizes are taken as stored and bounded
    // only by their getters.
    centreHorizontally = bag.GetInt(keyBase + kKeyCentreHorizontally) != 0;
    centreVertically = bag.GetInt(keyBase + kKeyCentreVertically) != 0;
    reduceToFit = bag.GetInt(keyBase + kKeyReduceToFit) != 0;
    baseSize = bag.GetInt(keyBase + kKeyBaseSize);
    minimumSize = bag.GetInt(keyBase + kKeyMinimumSize);
    landscape = bag.GetInt(keyBase + kKeyLandscape) != 0;
    labelsAcross = bag.GetInt(keyBase + kKeyAcross);
    labelsDown = bag.GetInt(keyBase + kKeyDown);
    warnTooLong = bag.GetInt(keyBase + kKeyWarnTooLong) != 0;
    // Margins go through Measure, so a stored non-finite value reads as 0.
    pageMarginRight = Measure(bag, keyBase + kKeyPageMarginRight);
    pageMarginLeft = Measure(bag, keyBase + kKeyPageMarginLeft);
    pageMarginTop = Measure(bag, keyBase + kKeyPageMarginTop);
    pageMarginBottom = Measure(bag, keyBase + kKeyPageMarginBottom);
    labelMarginRight = Measure(bag, keyBase + kKeyLabelMarginRight);
    labelMarginLeft = Measure(bag, keyBase + kKeyLabelMarginLeft);
    labelMarginTop = Measure(bag, keyBase + kKeyLabelMarginTop);
    labelMarginBottom = Measure(bag, keyBase + kKeyLabelMarginBottom);
}

void StruStampaEtichette::Save(ContCampo& bag, int keyBase) {
    ParametriDlgCC::Save(bag, keyBase);
    // Margins are held as doubles but saved as whole numbers, so a fraction is lost on the round
    // trip.
    bag.SetInt(keyBase + kKeyPageMarginRight, WholeMeasure(pageMarginRight));
    bag.SetInt(keyBase + kKeyPageMarginLeft, WholeMeasure(pageMarginLeft));
    bag.SetInt(keyBase + kKeyPageMarginTop, WholeMeasure(pageMarginTop));
    bag.SetInt(keyBase + kKeyPageMarginBottom, WholeMeasure(pageMarginBottom));
    bag.SetInt(keyBase + kKeyLabelMarginRight, WholeMeasure(labelMarginRight));
    bag.SetInt(keyBase + kKeyLabelMarginLeft, WholeMeasure(labelMarginLeft));
    bag.SetInt(keyBase + kKeyLabelMarginTop, WholeMeasure(labelMarginTop));
    bag.SetInt(keyBase + kKeyLabelMarginBottom, WholeMeasure(labelMarginBottom));
    // Counts and sizes are saved raw, not through the getters: a stored 0 across stays 0 and reads
    // as 1 only through Across.
    bag.SetInt(keyBase + kKeyAcross, labelsAcross);
    bag.SetInt(keyBase + kKeyDown, labelsDown);
    bag.SetInt(keyBase + kKeyCentreHorizontally, centreHorizontally ? 1 : 0);
    bag.SetInt(keyBase + kKeyCentreVertically, centreVertically ? 1 : 0);
    bag.SetInt(keyBase + kKeyReduceToFit, reduceToFit ? 1 : 0);
    bag.SetInt(keyBase + kKeyBaseSize, baseSize);
    bag.SetInt(keyBase + kKeyMinimumSize, minimumSize);
    bag.SetInt(keyBase + kKeyLandscape, landscape ? 1 : 0);
    bag.SetInt(keyBase + kKeyWarnTooLong, warnTooLong ? 1 : 0);
}

void StruStampaEtichette::AppendCode(int code) {
    // A code goes after the highest key. When that key is no valid field key nothing is set, and
    // the arrangement stops growing.
    const int key = arrangement_.MaxKey() + 1;
    if (ContCampo::IsValidFieldKey(key)) arrangement_.SetInt(key, code);
}

void StruStampaEtichette::RemoveLastCode() {
    const int key = arrangement_.MaxKey();
    // Key 0 means there are no codes, and then nothing is removed.
    if (key > 0) arrangement_.RemoveKey(key);
}

std::vector<int> StruStampaEtichette::ArrangementCodes() const {
    std::vector<int> codes;
    // Reading stops at the first 0 or at kMaxCodes; e.g. keys 1..3 holding 5, 0, 7 give just {5}.
    const int last = std::min(arrangement_.MaxKey(), kMaxCodes);
    for (int key = 1; key <= last; ++key) {
        const int code = arrangement_.GetInt(key);
        if (code == 0) break;
        codes.push_back(code);
    }
    return codes;
}

int StruStampaEtichette::Across() const {
    // Across and Down are at least 1, so a layout saved with 0 still has one label per row and
    // column.
    return std::max(1, labelsAcross);
}

int StruStampaEtichette::Down() const {
    return std::max(1, labelsDown);
}

int StruStampaEtichette::Copies() const {
    return std::clamp(copies, 1, kMaxCopies);
}

int StruStampaEtichette::BaseSize() const {
    // BaseSize is at least 1, while MinimumSize may be 0.
    return std::clamp(baseSize, 1, kMaxFontSize);
}

int StruStampaEtichette::MinimumSize() const {
    return std::clamp(minimumSize, 0, kMaxFontSize);
}

bool StruStampaEtichette::ComposeLabel(const ODTabDati& table, int row, ContCampo& label) const {
    // The bag is reset first, so a reused label holds only this row's lines.
    label = ContCampo();
    const RowRecord* record = table.GetRows().RowAt(row);
    const ColonnaList& columns = table.GetBaseColumns();
    const OrvCartella* document = table.GetDocument();
    // Without a document, language 0 is used for formatting.
    const int language = document ? document->GetBaseData().LangID_current : 0;
    CStringW line;
    int key = kLabelFirstLineKey;
    for (const int code : ArrangementCodes()) {
        if (code == kCodeSpace) {
            // A space is added only after some text, so a line never starts with one.
            if (line.HasText()) line.AppendChar(u' ', 10);
        } else if (code == kCodeReturn) {
            // Return ends a line only when it has text, so two returns in a row give no blank
            // line.
            if (line.HasText()) AppendLine(label, line, key);
        } else if (code == kCodeAlwaysReturn) {
            // Always-return stores even an empty line, as a single space, so the label keeps the
            // blank line.
            if (!line.HasText()) line = CStringW(u" ");
            AppendLine(label, line, key);
        } else if (record) {
            CStringW value;
            record->GetCellText(code, value);
            if (!value.HasText()) continue;
            if (const ColumnRecord* column = columns.FindColumn(code))
                column->Type.FormatForDisplay(value, column->Format, language);
            line.Append(value);
        }
    }
    // The last line is stored even without a closing return.
    if (line.HasText()) AppendLine(label, line, key);
    return true;
}

bool StruStampaEtichette::BuildLabels(const ODTabDati& table, ListaContCampo& labels) const {
    // An empty arrangement reports kTextArrangementEmpty and leaves labels untouched.
    if (ArrangementCodes().empty()) {
        if (MsgMgr* messages = GetMsgMgr()) messages->Report(kTextArrangementEmpty);
        return false;
    }
    const RigaList& rows = table.GetRows();
    const int count = rows.GetCount();
    ContCampo label;
    for (int row = 0; row < count; ++row) {
        if (rows.RowAt(row)->IsEmpty()) continue;
        // The selection bounds are inclusive; e.g. 3..5 gives labels for rows 3, 4 and 5 only.
        if (selectedRowsOnly && (row < firstSelectedRow || row > lastSelectedRow)) continue;
        ComposeLabel(table, row, label);
        // The row number is set after ComposeLabel, which resets the bag, so the number stays with
        // the label.
        label.SetInt(kLabelRowKey, row);
        labels.Add(label);
    }
    return true;
}
