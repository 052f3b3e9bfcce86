#pragma once
// One recorded drawing operation of a RecordingCanvas, with the clip that was
// in force when it was drawn. Two streams compare equal op by op.

#include "platform/Colour.h"
#include "platform/FontRequest.h"
#include "platform/Pen.h"
#include "platform/PixelRect.h"
#include "platform/TextFormat.h"

#include <iosfwd>
#include <string>

struct CanvasOp {
    enum Kind { kPushClip, kPopClip, kFillRect, kLine, kText, kTextInRect, kInvertRect };

    Kind kind = kPushClip;
    // Clip pushed, rectangle filled or inverted, text rectangle.
    PixelRect rect;
    // Line from (x1, y1) to (x2, y2); a text's start point in (x1, y1).
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    Colour colour;
    Pen::Style penStyle = Pen::kSolid;
    std::u16string text;
    FontRequest font;
    TextFormat format;
    // The clip in force for drawing ops (after the push for a push).
    bool clipped = false;
    PixelRect clip;

    bool operator==(const CanvasOp& o) const;
    // One line, for test messages.
    std::string Describe() const;
};

std::ostream& operator<<(std::ostream& out, const CanvasOp& op);
