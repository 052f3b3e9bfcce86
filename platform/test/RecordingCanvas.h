#pragma once
// A canvas that draws nothing and records every operation, with fonts of fixed
// metrics (RecordingFont), so tests see exactly what a painter drew and where.
// Coordinates are recorded as the painter gave them.

#include "platform/Canvas.h"
#include "platform/test/CanvasOp.h"

#include <string>
#include <vector>

class RecordingCanvas : public Canvas {
public:
    explicit RecordingCanvas(int dpi = 96, bool printer = false) : dpi_(dpi), printer_(printer) {}

    int DpiX() const override { return dpi_; }
    int DpiY() const override { return dpi_; }
    bool IsPrinter() const override { return printer_; }
    std::unique_ptr<Font> CreateFont(const FontRequest& request) override;
    // The geometry a test set; until then the base's (resolution only).
    PageGeometry GetPageGeometry() const override;

    void PushClip(const PixelRect& rect) override;
    void PopClip() override;
    void FillRect(const PixelRect& rect, Colour colour) override;
    void DrawLine(int x1, int y1, int x2, int y2, const Pen& pen) override;
    void DrawText(int x, int y, std::u16string_view text, const Font& font, Colour colour) override;
    void DrawTextInRect(const PixelRect& rect, std::u16string_view text, const Font& font, Colour colour,
                        const TextFormat& format) override;
    void InvertRect(const PixelRect& rect) override;

    const std::vector<CanvasOp>& Ops() const { return ops_; }
    // The ops of one kind, in order.
    std::vector<CanvasOp> OpsOfKind(CanvasOp::Kind kind) const;
    // Forgets the ops; the clip stack stays.
    void ClearOps() { ops_.clear(); }
    int ClipDepth() const { return int(clips_.size()); }

    void SetPageGeometry(const PageGeometry& page) {
        page_ = page;
        hasPage_ = true;
    }
    // Fonts of this face cannot be made: CreateFont answers null.
    void SetMissingFace(const std::u16string& face) { missingFace_ = face; }

    // Draws the recorded ops again on another canvas, fonts realised there
    // from their requests.
    void Replay(Canvas& target) const;

private:
    CanvasOp NewOp(CanvasOp::Kind kind) const;

    int dpi_;
    bool printer_;
    std::vector<PixelRect> clips_;
    std::vector<CanvasOp> ops_;
    PageGeometry page_;
    bool hasPage_ = false;
    std::u16string missingFace_;
};
