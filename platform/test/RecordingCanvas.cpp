/*
 * Records each drawing call as a CanvasOp stamped with the clip in force, instead of drawing
 * anything. PushClip and PopClip keep a stack of effective clips, each the previous top's
 * Intersection with the pushed rectangle, and NewOp copies the top into every op. Fonts come from
 * RecordingFont unless a test named a missing face. Replay feeds the recorded ops to another
 * canvas in order, creating each distinct font request there once.
 */
#include "platform/test/RecordingCanvas.h"

#include "platform/test/RecordingFont.h"

std::unique_ptr<Font> RecordingCanvas::CreateFont(const FontRequest& request) {
    // Only the face set by SetMissingFace fails; every other request gets a RecordingFont with
    // fixed metrics.
    if (!missingFace_.empty() && request.face == missingFace_) return nullptr;
    return std::make_unique<RecordingFont>(request);
}

PageGeometry RecordingCanvas::GetPageGeometry() const {
    return hasPage_ ? page_ : Canvas::GetPageGeometry();
}

CanvasOp RecordingCanvas::NewOp(CanvasOp::Kind kind) const {
    CanvasOp op;
    op.kind = kind;
    // With nothing pushed the op is unclipped and its clip rectangle stays at its default.
    if (!clips_.empty()) {
        op.clipped = true;
        op.clip = clips_.back();
    }
    return op;
}

void RecordingCanvas::PushClip(const PixelRect& rect) {
    // The new top is pushed before the op is made, so the push op records the clip after the push.
    clips_.push_back(clips_.empty() ? rect : clips_.back().Intersection(rect));
    CanvasOp op = NewOp(CanvasOp::kPushClip);
    op.rect = rect;
    ops_.push_back(op);
}

void RecordingCanvas::PopClip() {
    // A pop on an empty stack is still recorded; the op carries the clip left after the pop.
    if (!clips_.empty()) clips_.pop_back();
    ops_.push_back(NewOp(CanvasOp::kPopClip));
}

void RecordingCanvas::FillRect(const PixelRect& rect, Colour colour) {
    CanvasOp op = NewOp(CanvasOp::kFillRect);
    op.rect = rect;
    op.colour = colour;
    ops_.push_back(op);
}

void RecordingCanvas::DrawLine(int x1, int y1, int x2, int y2, const Pen& pen) {
    CanvasOp op = NewOp(CanvasOp::kLine);
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    op.colour = pen.colour;
    op.penStyle = pen.style;
    ops_.push_back(op);
}

void RecordingCanvas::DrawText(int x, int y, std::u16string_view text, const Font& font, Colour colour) {
    CanvasOp op = NewOp(CanvasOp::kText);
    op.x1 = x;
    op.y1 = y;
    op.text = std::u16string(text);
    // The font's request is stored, not the font, so ops compare by value and Replay can rebuild
    // the font on another canvas.
    op.font = font.Request();
    op.colour = colour;
    ops_.push_back(op);
}

void RecordingCanvas::DrawTextInRect(const PixelRect& rect, std::u16string_view text, const Font& font,
                                     Colour colour, const TextFormat& format) {
    CanvasOp op = NewOp(CanvasOp::kTextInRect);
    op.rect = rect;
    op.text = std::u16string(text);
    op.font = font.Request();
    op.colour = colour;
    op.format = format;
    ops_.push_back(op);
}

void RecordingCanvas::InvertRect(const PixelRect& rect) {
    CanvasOp op = NewOp(CanvasOp::kInvertRect);
    op.rect = rect;
    ops_.push_back(op);
}

std::vector<CanvasOp> RecordingCanvas::OpsOfKind(CanvasOp::Kind kind) const {
    std::vector<CanvasOp> out;
    for (const CanvasOp& op : ops_)
        if (op.kind == kind) out.push_back(op);
    return out;
}

void RecordingCanvas::Replay(Canvas& target) const {
    // A handful of requests per drawing: a list is enough.
    std::vector<std::unique_ptr<Font>> fonts;
    // Equal requests share one font made by the target. The fonts stay in the list until Replay
    // returns, after every draw that uses them.
    auto fontOf = [&](const FontRequest& request) -> const Font& {
        for (const auto& f : fonts)
            if (f->Request() == request) return *f;
        fonts.push_back(target.CreateFont(request));
        return *fonts.back();
    };
    for (const CanvasOp& op : ops_) {
        switch (op.kind) {
        case CanvasOp::kPushClip:
            target.PushClip(op.rect);
            break;
        case CanvasOp::kPopClip:
            target.PopClip();
            break;
        case CanvasOp::kFillRect:
            target.FillRect(op.rect, op.colour);
            break;
        case CanvasOp::kLine:
            target.DrawLine(op.x1, op.y1, op.x2, op.y2, Pen(op.colour, op.penStyle));
            break;
        case CanvasOp::kText:
            target.DrawText(op.x1, op.y1, op.text, fontOf(op.font), op.colour);
            break;
        case CanvasOp::kTextInRect:
            target.DrawTextInRect(op.rect, op.text, fontOf(op.font), op.colour, op.format);
            break;
        case CanvasOp::kInvertRect:
            target.InvertRect(op.rect);
            break;
        }
    }
}
