#pragma once
// A list of link-like entries (ListBoxItem) without borders: the entry under
// the mouse is underlined and its action shown in the status bar, a click or
// Enter runs the action. Only the first line's text reacts to the mouse; a
// click does not move the selection, keys do. Qt-free: a thin widget forwards
// its events here and paints through a Canvas.

#include "startpage/ListBoxItem.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TAction;

class ItemListBox {
public:
    static constexpr int kKeyEnter = 13;
    static constexpr int kKeyUp = 38;
    static constexpr int kKeyDown = 40;

    // Shows a status bar hint; an empty text removes it.
    using HintSink = std::function<void(const std::u16string&)>;
    // Asks the host to repaint a rectangle of the list.
    using Invalidator = std::function<void(const PixelRect&)>;
    // Tells the host that entries came, went or were measured again.
    using ChangeSink = std::function<void()>;

    // Items are measured on the given device (not owned) at the list's width.
    ItemListBox(Canvas& measure, int width);
    ItemListBox(const ItemListBox&) = delete;
    ItemListBox& operator=(const ItemListBox&) = delete;
    virtual ~ItemListBox() = default;

    void SetAction(TAction* action) { action_ = action; }
    void SetHintSink(HintSink sink) { hint_ = std::move(sink); }
    void SetInvalidator(Invalidator invalidate) { invalidate_ = std::move(invalidate); }
    void SetChangeSink(ChangeSink changed) { changed_ = std::move(changed); }

    // Takes the item, appends its entry and answers the item's id.
    int AddItem(std::unique_ptr<ListBoxItem> item);
    ListBoxItem* FindItem(int id) const;
    // Removes every entry; item ids keep counting.
    void Clear();

    int Count() const { return int(entries_.size()); }
    ListBoxItem* ItemAt(int index) const;
    int EntryHeight(int index) const;
    PixelRect EntryRect(int index) const;
    int Width() const { return width_; }
    // The height of every entry together.
    int ContentHeight() const;
    // The entry whose first line's text holds the point, or -1.
    int HitTest(int x, int y) const;
    // The tooltip of the entry under the point; empty when none.
    std::u16string TooltipAt(int x, int y) const;

    int Selected() const { return selected_; }
    void SetSelected(int index);
    int Hover() const { return hover_; }
    bool HasFocus() const { return focus_; }
    // Whether the mouse shows the hand (over an active text).
    bool HandCursor() const { return hover_ >= 0; }

    void Paint(Canvas& canvas, Colour textColour) const { PaintAt(canvas, 0, 0, textColour); }
    // Draws with the list's corner at (x, y) of the canvas.
    void PaintAt(Canvas& canvas, int x, int y, Colour textColour) const;

    void EvMouseMove(int x, int y);
    void EvMouseLeave();
    void EvLButtonDown(int x, int y);
    void EvKeyDown(int key);
    void EvSetFocus();
    void EvKillFocus();
    void EvSize(int width);

private:
    struct Entry {
        int id = 0;
        int height = 0;
    };
    void Invalidate(const PixelRect& rect) const;
    void ShowHint(const std::u16string& text) const;
    void Run(int index) const;
    void Changed() const;

    Canvas& measure_;
    int width_;
    int nextId_ = 0;
    std::map<int, std::unique_ptr<ListBoxItem>> items_;
    std::vector<Entry> entries_;
    int hover_ = -1;
    TAction* action_ = nullptr;
    int selected_ = -1;
    bool focus_ = false;
    HintSink hint_;
    Invalidator invalidate_;
    ChangeSink changed_;
};
