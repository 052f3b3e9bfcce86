/*
 * Supplies the printer's page geometry and fonts while routing drawing to whatever screen painter
 * is attached. Attach wraps the painter in a QtCanvas, and every drawing call is passed to it or
 * ignored when none is attached. Fonts are made and measured on fontDevice_, so text wraps as it
 * will on the printer's device.
 */
#include "platform/qt/PreviewCanvas.h"

#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtFont.h"

#include <QPaintDevice>
#include <QPainter>

PreviewCanvas::PreviewCanvas(const PageGeometry& page, QPaintDevice* fontDevice,
                             std::unique_ptr<QPaintDevice> owned)
    : page_(page), fontDevice_(fontDevice), owned_(std::move(owned)) {}

PreviewCanvas::~PreviewCanvas() = default;

void PreviewCanvas::Attach(QPainter* painter) {
    // The old QtCanvas is destroyed first, so any clip it still had pushed is put back on its own
    // painter.
    drawing_.reset();
    if (painter) drawing_ = std::make_unique<QtCanvas>(*painter, true);
}

std::unique_ptr<Font> PreviewCanvas::CreateFont(const FontRequest& request) {
    return std::make_unique<QtFont>(request, fontDevice_);
}

void PreviewCanvas::PushClip(const PixelRect& rect) {
    if (drawing_) drawing_->PushClip(rect);
}

void PreviewCanvas::PopClip() {
    if (drawing_) drawing_->PopClip();
}

void PreviewCanvas::FillRect(const PixelRect& rect, Colour colour) {
    if (drawing_) drawing_->FillRect(rect, colour);
}

void PreviewCanvas::DrawLine(int x1, int y1, int x2, int y2, const Pen& pen) {
    if (drawing_) drawing_->DrawLine(x1, y1, x2, y2, pen);
}

void PreviewCanvas::DrawText(int x, int y, std::u16string_view text, const Font& font, Colour colour) {
    if (drawing_) drawing_->DrawText(x, y, text, font, colour);
}

void PreviewCanvas::DrawTextInRect(const PixelRect& rect, std::u16string_view text, const Font& font,
                                   Colour colour, const TextFormat& format) {
    if (drawing_) drawing_->DrawTextInRect(rect, text, font, colour, format);
}

void PreviewCanvas::InvertRect(const PixelRect& rect) {
    if (drawing_) drawing_->InvertRect(rect);
}

int PreviewCanvas::MeasureWrappedTextHeight(std::u16string_view text, const Font& font, int width) {
    // A QtFont is measured on the printer's device, not on the screen painter, so wrapped heights
    // match the printed layout; any other font falls back to the base measurement.
    const auto* qt = dynamic_cast<const QtFont*>(&font);
    if (!qt) return Canvas::MeasureWrappedTextHeight(text, font, width);
    return QtCanvas::MeasureWrapped(text, qt->GetQFont(), fontDevice_, width);
}
