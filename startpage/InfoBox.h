#pragma once
// A bordered box of the start page: a heading pane with the box's title above
// a list of link entries. Inner distances are in dialog units of the 10-point
// font: a quarter of its average character width across, an eighth of its
// height down, converted to pixels rounded (never unit by unit, so that a
// 15-pixel font still gets a 19-pixel heading).

#include "startpage/ItemListBox.h"
#include "startpage/TAction.h"

#include <memory>
#include <string>

class StartPageHost;
struct StartPageStyles;

class InfoBox {
public:
    // Opens an entry's address through the portal.
    class OpenUrlAction : public TAction {
    public:
        explicit OpenUrlAction(StartPageHost& host) : host_(host) {}
        void Execute(const std::u16string& data) override;

    private:
        StartPageHost& host_;
    };

    InfoBox(Canvas& measure, StartPageHost& host, const StartPageStyles& styles, std::u16string title);
    InfoBox(const InfoBox&) = delete;
    InfoBox& operator=(const InfoBox&) = delete;
    virtual ~InfoBox() = default;

    // Places the box (in its parent's pixels) and lays out its inside.
    void SetBounds(const PixelRect& bounds);
    const PixelRect& Bounds() const { return bounds_; }
    void SetTitle(std::u16string title) { title_ = std::move(title); }
    const std::u16string& Title() const { return title_; }
    // In the box's own pixels.
    const PixelRect& PaneRect() const { return pane_; }
    const PixelRect& ListRect() const { return listRect_; }
    ItemListBox& List() { return list_; }
    const ItemListBox& List() const { return list_; }

    // Adds "More ..." linking the address (no link when it is empty).
    void AddMoreEntry(const std::u16string& address);
    // Adds a line that is no link (a channel that was not refreshed).
    void AddNote(const std::u16string& text);

    // Draws the box at its bounds (the canvas in the parent's pixels).
    virtual void Paint(Canvas& canvas) const;

protected:
    // Pixels of a distance in dialog units across and down.
    int DialogX(int units) const;
    int DialogY(int units) const;
    // Lays out what lies inside the bounds; the base places the pane and a
    // list from 4 units below it to 1 unit above the bottom.
    virtual void LayoutInside();
    void PlaceList(const PixelRect& rect);

    StartPageHost& host_;
    const StartPageStyles& styles_;

private:
    std::u16string title_;
    PixelRect bounds_;
    PixelRect pane_;
    PixelRect listRect_;
    int charWidth_ = 4;
    int fontHeight_ = 8;
    ItemListBox list_;
};
