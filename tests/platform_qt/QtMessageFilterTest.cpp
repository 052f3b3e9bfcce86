// Qt's own warnings stay off the terminal; its critical and fatal lines do not.
#include "platform/qt/QtMessageFilter.h"

#include <gtest/gtest.h>

namespace {

TEST(QtMessageFilterTest, OnlyCriticalAndFatalLinesArePassedOn) {
    const struct {
        QtMsgType type;
        const char* category;
        bool passed;
    } cases[] = {
        {QtWarningMsg, "default", false}, // "This plugin does not support propagateSizeHints()"
        {QtWarningMsg, "qt.qpa.xcb", false}, {QtDebugMsg, "default", false},
        {QtInfoMsg, "qt.qpa.fonts", false},  {QtCriticalMsg, "default", true},
        {QtFatalMsg, "qt.core", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QtMessageFilter::IsPassedOn(c.type, c.category), c.passed) << c.type << " " << c.category;
}

} // namespace
