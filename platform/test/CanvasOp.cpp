/*
 * Turns a recorded canvas operation into one readable line and compares two operations field by
 * field. operator<< writes the kind's name, then only the fields that kind uses, then the colour,
 * font and clip where they apply. Describe returns that same line as a string. The helpers in the
 * anonymous namespace write rectangles, colours and text in the fixed forms the line uses.
 */
#include "platform/test/CanvasOp.h"

#include <ostream>
#include <sstream>

namespace {

// A value outside the enum's kinds gets "?" rather than no name at all.
const char* KindName(CanvasOp::Kind kind) {
    switch (kind) {
    case CanvasOp::kPushClip:
        return "push-clip";
    case CanvasOp::kPopClip:
        return "pop-clip";
    case CanvasOp::kFillRect:
        return "fill";
    case CanvasOp::kLine:
        return "line";
    case CanvasOp::kText:
        return "text";
    case CanvasOp::kTextInRect:
        return "text-in-rect";
    case CanvasOp::kInvertRect:
        return "invert";
    }
    return "?";
}

void PutRect(std::ostream& out, const PixelRect& r) {
    out << '(' << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << ')';
}

void PutColour(std::ostream& out, Colour c) {
    // int() makes each channel print as a number even when it is held in a character type.
    out << "rgb(" << int(c.red) << ',' << int(c.green) << ',' << int(c.blue) << ')';
}

// Test messages only: ASCII as is, anything else as \uXXXX.
void PutText(std::ostream& out, const std::u16string& text) {
    out << '"';
    for (char16_t c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out << char(c);
        } else {
            static const char* hex = "0123456789ABCDEF";
            out << "\\u" << hex[(c >> 12) & 15] << hex[(c >> 8) & 15] << hex[(c >> 4) & 15] << hex[c & 15];
        }
    }
    out << '"';
}

} // namespace

// Every field takes part, even those the kind does not use. Two ops of one kind match only when
// their unused fields are equal too; RecordingCanvas leaves those fields at their defaults.
bool CanvasOp::operator==(const CanvasOp& o) const {
    return kind == o.kind && rect == o.rect && x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2 &&
           colour == o.colour && penStyle == o.penStyle && text == o.text && font == o.font &&
           format == o.format && clipped == o.clipped && clip == o.clip;
}

std::string CanvasOp::Describe() const {
    std::ostringstream out;
    out << *this;
    return out.str();
}

// A fill of (0,0,10,10) in red under a clip prints as fill (0,0,10,10) rgb(255,0,0) clip
// (0,0,100,100).
std::ostream& operator<<(std::ostream& out, const CanvasOp& op) {
    out << KindName(op.kind);
    switch (op.kind) {
    case CanvasOp::kPushClip:
    case CanvasOp::kFillRect:
    case CanvasOp::kInvertRect:
        out << ' ';
        PutRect(out, op.rect);
        break;
    case CanvasOp::kLine:
        // Only a dotted pen is named; any other style prints nothing after the points.
        out << " (" << op.x1 << ',' << op.y1 << ")-(" << op.x2 << ',' << op.y2 << ')'
            << (op.penStyle == Pen::kDotted ? " dotted" : "");
        break;
    case CanvasOp::kText:
        out << " at (" << op.x1 << ',' << op.y1 << ") ";
        PutText(out, op.text);
        break;
    case CanvasOp::kTextInRect:
        out << ' ';
        PutRect(out, op.rect);
        out << " h" << op.format.horizontal << " v" << op.format.vertical
            << (op.format.wordBreak ? " wrap " : " ");
        PutText(out, op.text);
        break;
    case CanvasOp::kPopClip:
        break;
    }
    // Clip ops and inversions carry no colour, so none is printed for them.
    if (op.kind != CanvasOp::kPushClip && op.kind != CanvasOp::kPopClip && op.kind != CanvasOp::kInvertRect) {
        out << ' ';
        PutColour(out, op.colour);
    }
    // Font height, weight and the italic and underline flags appear only for the two text kinds.
    if (op.kind == CanvasOp::kText || op.kind == CanvasOp::kTextInRect) {
        out << " font h" << op.font.height << " w" << op.font.weight << (op.font.italic ? " italic" : "")
            << (op.font.underline ? " underline" : "");
    }
    // The clip is printed only when one was in force.
    if (op.clipped) {
        out << " clip ";
        PutRect(out, op.clip);
    }
    return out;
}
