/*
 * Turns a desktop refusal into one message without row or column. Its text comes from RefusalText:
 * the kRefusedText template with the reason text and the helper's name put in.
 */
#include "services/ReportingDesktopFeedback.h"

#include "core/CStringW.h"
#include "core/LangString.h"
#include "core/Utf8.h"
#include "services/MessageRecord.h"
#include "services/MsgMgr.h"

void ReportingDesktopFeedback::ReportRefusal(const std::string& subject, const std::string& helper,
                                             DesktopRefusal why) const {
    MsgMgr* messages = GetMsgMgr();
    // Without a message manager the refusal is dropped silently.
    if (!messages) return;
    messages->AddMessage(MessageRecord(nullptr, MessageRecord::kRowNone, MessageRecord::kColumnNone,
                                       Utf8ToText(subject), RefusalText(helper, why), kRefusedText));
}

CStringW ReportingDesktopFeedback::RefusalText(const std::string& helper, DesktopRefusal why) {
    CStringW text = LoadLangString(kRefusedText);
    // The helper's name last: nothing it holds is read as a place holder.
    text.ReplaceFirst(CStringW(u"@2"), LoadLangString(kFirstReasonText + int(why)));
    text.ReplaceFirst(CStringW(u"@1"), Utf8ToText(helper));
    return text;
}
