/*
 * Holds the column display dialog's values. The constructor copies the column's texts and flags
 * into the public fields and finds the style row whose code equals the column's style. Store
 * writes the fields back into the model's own copy, which GetColumn returns. StyleText builds each
 * row's label from language strings.
 */
#include "grid/DlgColDatiVisModel.h"

#include "core/LangString.h"

#include <algorithm>

namespace {

constexpr int kStyleCodes[DlgColDatiVisModel::kStyleRowCount] = {0,   80,   1104, 100, 1124,
                                                                 120, 1144, 140,  1164};
constexpr int kDefaultStyleText = 3624;
constexpr int kBoldText = 3622;
constexpr int kBoldFlag = 0x400;

// The size texts by percent: 8, 10, 12 and 14 points.
int SizeText(int percent) {
    switch (percent) {
    case 80:
        return 3618;
    case 100:
        return 3619;
    case 120:
        return 3620;
    default:
        return 3621;
    }
}

} // namespace

DlgColDatiVisModel::DlgColDatiVisModel(const ColumnRecord& column) : column_(column) {
    name = column.Name;
    xmlName = column.ID;
    header1 = column.Header1;
    header2 = column.Header2;
    description = column.Description;
    format = column.Format;
    width.SetCentimetres(column.Width);
    for (int row = 0; row < kStyleRowCount; ++row)
        if (kStyleCodes[row] == column.Style) styleRow = row;
    alignment = column.Alignment;
    wrap = column.WrapText;
    protectedField = column.Protected;
    visible = column.Visible;
}

int DlgColDatiVisModel::StyleCode(int row) {
    return row >= 0 && row < kStyleRowCount ? kStyleCodes[row] : 0;
}

CStringW DlgColDatiVisModel::StyleText(int row) {
    const int code = StyleCode(row);
    // Code 0, meaning row 0 or a row out of range, shows the default style text.
    if (code == 0) return LoadLangString(kDefaultStyleText);
    // The size text comes from the code without the bold flag: 1124 is 0x400 plus 100, which gives
    // the 100 percent text followed by a space and the bold text.
    CStringW text = LoadLangString(SizeText(code & ~kBoldFlag));
    if (code & kBoldFlag) {
        text += CStringW(u" ");
        text += LoadLangString(kBoldText);
    }
    return text;
}

void DlgColDatiVisModel::Store() {
    column_.Header1 = header1;
    column_.Header2 = header2;
    column_.Description = description;
    column_.Format = format;
    column_.SetName(name, true);
    // An empty XML name keeps the column's current ID.
    if (xmlName.HasText()) column_.SetId(xmlName);
    column_.Protected = protectedField;
    column_.Visible = visible;
    column_.WrapText = wrap;
    column_.Alignment = std::clamp(alignment, 0, 2);
    // The width is stored in hundredths and held between 25 and 100000; a typed width of 0.10 cm,
    // which is 10 hundredths, is stored as 25.
    column_.Width = std::clamp(width.ToHundredths(), kMinWidth, kMaxWidth);
    if (styleRow >= 0) column_.Style = StyleCode(styleRow);
}
