#pragma once
// A bordered box of the start page: a heading pane with the box's title above
// a list of link entries. Inner distances are in dialog units of the 10-point
// font: a quarter of its average character width across, an eighth of its
// height down.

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
    int UnitX() const { return unitX_; }
    int UnitY() const { return unitY_; }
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
    int unitX_ = 1;
    int unitY_ = 1;
    ItemListBox list_;
};
