/*
 * Lays out and draws a start-page box. SetBounds stores the box's place and calls the virtual
 * LayoutInside, which sets the pane and list rectangles in the box's own pixels. Paint shifts them
 * by the bounds' corner. The link font's metrics, measured once in the constructor, size the
 * dialog units; without a font, the defaults 4 and 8 stay.
 */
#include "startpage/InfoBox.h"

#include "platform/Canvas.h"
#include "platform/Font.h"
#include "startpage/StartPageHost.h"
#include "startpage/StartPageStyles.h"

#include <algorithm>

void InfoBox::OpenUrlAction::Execute(const std::u16string& data) {
    // An entry with empty data is no link and does nothing.
    if (!data.empty()) host_.OpenPortalLink(data);
}

InfoBox::InfoBox(Canvas& measure, StartPageHost& host, const StartPageStyles& styles, std::u16string title)
    : host_(host), styles_(styles), title_(std::move(title)), list_(measure, 0) {
    if (const std::unique_ptr<Font> font = measure.CreateFont(styles.link.FontOf())) {
        // Metrics are clamped to at least 1, so a font reporting zero cannot flatten every
        // distance.
        charWidth_ = std::max(1, font->Metrics().averageCharWidth);
        fontHeight_ = std::max(1, font->Metrics().height);
    }
    list_.SetHintSink([this](const std::u16string& hint) { host_.ShowStatusText(hint); });
}

int InfoBox::DialogX(int units) const {
    // Rounds to nearest: with an average width of 7, DialogX(4) = 30/4 = 7 and DialogX(1) = 9/4 =
    // 2.
    return (units * charWidth_ + 2) / 4;
}

int InfoBox::DialogY(int units) const {
    return (units * fontHeight_ + 4) / 8;
}

void InfoBox::SetBounds(const PixelRect& bounds) {
    bounds_ = bounds;
    LayoutInside();
}

void InfoBox::LayoutInside() {
    pane_ = PixelRect::FromSize(0, 0, bounds_.Width(), DialogY(10));
    PlaceList(
        {DialogX(4), pane_.bottom + DialogY(4), bounds_.Width() - DialogX(4), bounds_.Height() - DialogY(1)});
}

void InfoBox::PlaceList(const PixelRect& rect) {
    // Right and bottom are raised to left and top, so a box too small gets an empty list
    // rectangle, never a negative one.
    listRect_ = {rect.left, rect.top, std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
    // Only the width is passed on, and only when it changed.
    if (listRect_.Width() != list_.Width()) list_.EvSize(listRect_.Width());
}

void InfoBox::AddMoreEntry(const std::u16string& address) {
    auto item =
        std::make_unique<ListBoxItem>(host_.Text(3235), &styles_.title, !address.empty(), address, u"");
    item->SetSecondLine(u"", &styles_.description);
    list_.AddItem(std::move(item));
}

void InfoBox::AddNote(const std::u16string& text) {
    list_.AddItem(std::make_unique<ListBoxItem>(text, &styles_.description, false, u"", u""));
}

void InfoBox::Paint(Canvas& canvas) const {
    const int x = bounds_.left;
    const int y = bounds_.top;
    // The box clip, then the list clip, are popped in reverse order. List items are cut at the
    // list rectangle, and nothing is drawn outside the box.
    canvas.PushClip(bounds_);
    canvas.FillRect(bounds_, Colour(255, 255, 255));
    canvas.FillRect(pane_.Offset(x, y), Colour(240, 240, 240));
    if (const std::unique_ptr<Font> font = canvas.CreateFont(styles_.link.FontOf())) {
        const PixelRect heading{x + DialogX(2), y + DialogY(1), x + pane_.right, y + pane_.bottom};
        canvas.DrawTextInRect(heading, title_, *font, Colour(0, 0, 0), TextFormat());
    }
    // The raised edge under the heading and the box's border.
    canvas.DrawLine(x, y + pane_.bottom - 1, x + pane_.right, y + pane_.bottom - 1,
                    Pen(Colour(160, 160, 160)));
    const Pen border(Colour(100, 100, 100));
    const int r = bounds_.right - 1;
    const int b = bounds_.bottom - 1;
    canvas.DrawLine(x, y, r, y, border);
    canvas.DrawLine(r, y, r, b, border);
    canvas.DrawLine(r, b, x, b, border);
    canvas.DrawLine(x, b, x, y, border);
    const PixelRect list = listRect_.Offset(x, y);
    canvas.PushClip(list);
    list_.PaintAt(canvas, list.left, list.top, Colour(0, 0, 0));
    canvas.PopClip();
    canvas.PopClip();
}
