// The main frame's placement rules: which stored rectangle is used, how a
// dialog is fitted into the frame, and how high the info pane is.
#include "app/frame/ShBaseFrame.h"

#include "services/ProgramSettings.h"

#include <gtest/gtest.h>

namespace {

TEST(ShBaseFrameGeometryTest, StoredRectangleMustFitTheScreen) {
    struct Case {
        WindowRect stored;
        bool usable;
    };
    const Case cases[] = {
        {{100, 50, 900, 650}, true},
        {{0, 0, 1919, 1079}, true},
        // The right edge at the screen's width, or beyond it: ignored.
        {{100, 50, 1920, 650}, false},
        {{100, 50, 2500, 650}, false},
        {{100, 50, 900, 1080}, false},
        // No width (nothing stored yet, or a broken value).
        {{0, 0, 0, 0}, false},
        {{500, 50, 400, 650}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored.left << "," << c.stored.top << "," << c.stored.right
                                        << "," << c.stored.bottom);
        EXPECT_EQ(ShBaseFrame::IsStoredRectUsable(c.stored, 1920, 1080), c.usable);
    }
}

TEST(ShBaseFrameGeometryTest, ADialogStickingOutIsCentredOnTheFrame) {
    const QRect frame(100, 100, 800, 600);
    struct Case {
        QRect dialog;
        QRect fitted;
    };
    const Case cases[] = {
        // Fits: not moved.
        {QRect(200, 200, 300, 200), QRect(200, 200, 300, 200)},
        // Sticks out on the right only: centred horizontally, 100 + (800 - 300) / 2.
        {QRect(700, 200, 300, 200), QRect(350, 200, 300, 200)},
        // Sticks out below only: centred vertically, 100 + (600 - 201) / 2 rounded toward zero.
        {QRect(200, 600, 300, 201), QRect(200, 299, 300, 201)},
        // Wider than the frame: left where it is.
        {QRect(700, 200, 900, 200), QRect(700, 200, 900, 200)},
        // Sticking out on the left is no reason to move.
        {QRect(0, 200, 300, 200), QRect(0, 200, 300, 200)},
    };
    for (const Case& c : cases) {
        const QRect fitted = ShBaseFrame::FitRectInFrame(c.dialog, frame);
        EXPECT_EQ(fitted, c.fitted) << c.dialog.x() << "," << c.dialog.y();
        EXPECT_EQ(fitted.size(), c.dialog.size());
    }
}

TEST(ShBaseFrameGeometryTest, InfoPaneFollowsItsLinesWithinTheClient) {
    struct Case {
        int lines, lineHeight, client, current;
        int height; // -1: left alone
    };
    const Case cases[] = {
        // Six lines of 15 pixels: 90, in a client of at least 120.
        {6, 15, 500, 0, 90},
        {6, 15, 120, 0, 90},
        // A smaller client limits it to its height less two lines.
        {6, 15, 100, 0, 70},
        {6, 15, 20, 90, 0},
        // Within one line of the wanted height: unchanged.
        {6, 15, 500, 80, -1},
        {6, 15, 500, 105, -1},
        {6, 15, 500, 106, 90},
        {6, 15, 500, 74, 90},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShBaseFrame::InfoPaneHeight(c.lines, c.lineHeight, c.client, c.current), c.height)
            << c.client << " " << c.current;
}

} // namespace
