#pragma once
// The desktop feedback of the program: a file, an address or a mail that the
// desktop refused becomes one message of the message manager, naming what was
// handed over, the helper and why, so that no menu command silently does
// nothing. Keys and sounds stay those of the base; a window implementation of
// them derives from this class.

#include "platform/DesktopFeedback.h"

class CStringW;

class ReportingDesktopFeedback : public DesktopFeedback {
public:
    static constexpr int kRefusedText = 9640;
    // The reasons, in DesktopRefusal order.
    static constexpr int kFirstReasonText = 9641;

    void ReportRefusal(const std::string& subject, const std::string& helper,
                       DesktopRefusal why) const override;
    // The message's text: kRefusedText with the helper and the reason in.
    static CStringW RefusalText(const std::string& helper, DesktopRefusal why);
};
