#include "reports/StampaLabelDlg.h"

#include "core/LangString.h"
#include "reports/StruStampaEtichette.h"
#include "services/MessageRecord.h"
#include "services/MsgMgr.h"

#include <algorithm>
#include <cstdint>

// Fills the Print page from the layout and reads it back. SetupWindow always shows 1 for copies
// and start. TransferFromControls stores the bounded copies and start before checking them, so the
// layout holds those values even when the check fails.
void StampaLabelDlg::SetupWindow() {
    for (const int id : {kCopies, kVertical, kHorizontal})
        controls_.SetText(id, CStringW(u"1"));
    controls_.SetChecked(kSelectedOnly, layout_.selectedRowsOnly);
    // The selected-lines box is enabled only when the layout already asks for selected rows.
    controls_.Enable(kSelectedOnly, layout_.selectedRowsOnly);
    controls_.SetChecked(kWarnTooLong, layout_.warnTooLong);
}

bool StampaLabelDlg::TransferFromControls() {
    const CStringW typedCopies = controls_.GetText(kCopies);
    const int copies = typedCopies.ToInt();
    // Copies are kept within 1..kMaxCopies, so a typed 0 stores 1.
    layout_.copies = std::clamp(copies, 1, StruStampaEtichette::kMaxCopies);
    // The page counts from 1; the layout from 0. Below the first is the first.
    layout_.startRow = int(std::max<int64_t>(0, int64_t(controls_.GetText(kVertical).ToInt()) - 1));
    layout_.startColumn = int(std::max<int64_t>(0, int64_t(controls_.GetText(kHorizontal).ToInt()) - 1));
    // The unbounded value decides the message: typing kMaxCopies + 1 stores kMaxCopies but still
    // fails.
    if (copies > StruStampaEtichette::kMaxCopies) {
        if (MsgMgr* messages = GetMsgMgr()) {
            CStringW text = LoadLangString(kTextTooManyCopies);
            CStringW most;
            most.SetInt(StruStampaEtichette::kMaxCopies, true);
            text.ReplaceFirst(CStringW(u"@1"), most);
            messages->AddMessage(MessageRecord(nullptr, MessageRecord::kRowNone, MessageRecord::kColumnNone,
                                               typedCopies, text, kTextTooManyCopies));
        }
        return false;
    }
    // Down and Across are at least 1, so a start of 1, 1 is always inside. The two boxes are read
    // only once the start passes; on failure they keep their old layout values.
    if (layout_.startRow < layout_.Down() && layout_.startColumn < layout_.Across()) {
        layout_.selectedRowsOnly = controls_.IsChecked(kSelectedOnly);
        layout_.warnTooLong = controls_.IsChecked(kWarnTooLong);
        return true;
    }
    if (MsgMgr* messages = GetMsgMgr()) messages->Report(kTextOutsideGrid);
    return false;
}
