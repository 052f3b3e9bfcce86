/*
 * Keeps an ordered list of entries, each an item id with its measured height, over a map that owns
 * the items by id; no position is stored, and every rectangle is summed from the heights. The host
 * widget's mouse and key events update hover, selection and focus here. Each change goes back to
 * the host through the optional invalidate, hint and change callbacks, any of which may be unset.
 * Painting and hit tests use the same entry rectangles, so both follow the last measuring at the
 * current width.
 */
#include "startpage/ItemListBox.h"

#include "startpage/TAction.h"

ItemListBox::ItemListBox(Canvas& measure, int width) : measure_(measure), width_(width) {}

// Ids come from a counter that Clear leaves alone, so no id is handed out twice. The item is
// measured at the current width before its entry is appended.
int ItemListBox::AddItem(std::unique_ptr<ListBoxItem> item) {
    const int id = nextId_++;
    const int height = item->Measure(measure_, width_);
    items_[id] = std::move(item);
    entries_.push_back({id, height});
    Invalidate(EntryRect(Count() - 1));
    Changed();
    return id;
}

ListBoxItem* ItemListBox::FindItem(int id) const {
    const auto it = items_.find(id);
    return it == items_.end() ? nullptr : it->second.get();
}

void ItemListBox::Clear() {
    entries_.clear();
    items_.clear();
    hover_ = -1;
    selected_ = -1;
    // The entries are already gone, so the old content height can no longer be summed; a tall
    // fixed rectangle covers whatever was shown.
    Invalidate({0, 0, width_, 1 << 20});
    Changed();
}

ListBoxItem* ItemListBox::ItemAt(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return FindItem(entries_[size_t(index)].id);
}

int ItemListBox::EntryHeight(int index) const {
    return index < 0 || index >= Count() ? 0 : entries_[size_t(index)].height;
}

// The top is the sum of the heights above: with heights 20, 30 and 15, entry 2 starts at 50. An
// index out of range gives an empty rectangle, which Invalidate ignores.
PixelRect ItemListBox::EntryRect(int index) const {
    if (index < 0 || index >= Count()) return {};
    int top = 0;
    for (int i = 0; i < index; ++i)
        top += entries_[size_t(i)].height;
    return PixelRect::FromSize(0, top, width_, entries_[size_t(index)].height);
}

int ItemListBox::ContentHeight() const {
    int height = 0;
    for (const Entry& e : entries_)
        height += e.height;
    return height;
}

// The point must lie inside the entry and also on its first line's text, taken relative to the
// entry's corner. The blank beside a short title, or a point on the second line, gives -1.
int ItemListBox::HitTest(int x, int y) const {
    for (int i = 0; i < Count(); ++i) {
        const PixelRect rect = EntryRect(i);
        const ListBoxItem* item = ItemAt(i);
        if (rect.Contains(x, y) && item && item->TextContains(x - rect.left, y - rect.top)) return i;
    }
    return -1;
}

// Unlike HitTest, the whole entry rectangle counts here, the second line included.
std::u16string ItemListBox::TooltipAt(int x, int y) const {
    for (int i = 0; i < Count(); ++i)
        if (EntryRect(i).Contains(x, y)) return ItemAt(i) ? ItemAt(i)->Tooltip() : std::u16string();
    return {};
}

void ItemListBox::SetSelected(int index) {
    // -1 is allowed and clears the selection. Both the old and the new rectangle are repainted,
    // and EntryRect(-1) is empty, so a missing side costs nothing.
    if (index < -1 || index >= Count() || index == selected_) return;
    Invalidate(EntryRect(selected_));
    selected_ = index;
    Invalidate(EntryRect(selected_));
}

void ItemListBox::PaintAt(Canvas& canvas, int x, int y, Colour textColour) const {
    for (int i = 0; i < Count(); ++i) {
        const ListBoxItem* item = ItemAt(i);
        if (!item) continue;
        // The focus look shows only while the list has focus; hover is added on top of it.
        int state = (focus_ && i == selected_) ? TSharedStaticLine::kStateFocus : 0;
        if (i == hover_) state |= TSharedStaticLine::kStateHover;
        item->Draw(canvas, EntryRect(i).Offset(x, y), true, state, textColour);
    }
}

void ItemListBox::EvMouseMove(int x, int y) {
    const int hit = HitTest(x, y);
    if (hit == hover_) return;
    // Only the band of the first line is repainted, since the hover state is drawn on the first
    // line.
    if (hover_ >= 0) {
        const PixelRect rect = EntryRect(hover_);
        Invalidate({rect.left, rect.top, rect.right, rect.top + ItemAt(hover_)->FirstLineSize().height});
    }
    if (hit < 0) {
        ShowHint({});
    } else {
        const PixelRect rect = EntryRect(hit);
        const ListBoxItem* item = ItemAt(hit);
        Invalidate({rect.left, rect.top, rect.right, rect.top + item->FirstLineSize().height});
        if (action_) ShowHint(action_->HintFor(item->Data()));
    }
    hover_ = hit;
}

void ItemListBox::EvMouseLeave() {
    if (hover_ >= 0) {
        Invalidate(EntryRect(hover_));
        hover_ = -1;
        ShowHint({});
    }
}

// Focus comes first, and it selects entry 0 when nothing was selected. A click off any text gives
// -1, and then Run does nothing.
void ItemListBox::EvLButtonDown(int x, int y) {
    EvSetFocus();
    if (action_) Run(HitTest(x, y));
}

void ItemListBox::EvKeyDown(int key) {
    // With no selection (-1), Down moves to entry 0 while Up does nothing.
    if (key == kKeyUp && selected_ > 0) SetSelected(selected_ - 1);
    if (key == kKeyDown && selected_ + 1 < Count()) SetSelected(selected_ + 1);
    if (key == kKeyEnter && action_) Run(selected_);
}

void ItemListBox::EvSetFocus() {
    if (focus_) return;
    focus_ = true;
    if (selected_ < 0 && Count() > 0)
        SetSelected(0);
    else
        Invalidate(EntryRect(selected_));
}

void ItemListBox::EvKillFocus() {
    focus_ = false;
    Invalidate(EntryRect(selected_));
}

// Every item is measured again at the new width, because wrapped text changes its height.
void ItemListBox::EvSize(int width) {
    width_ = width;
    for (Entry& e : entries_)
        if (ListBoxItem* item = FindItem(e.id)) e.height = item->Measure(measure_, width_);
    Invalidate({0, 0, width_, ContentHeight()});
    Changed();
}

void ItemListBox::Invalidate(const PixelRect& rect) const {
    if (invalidate_ && !rect.IsEmpty()) invalidate_(rect);
}

void ItemListBox::ShowHint(const std::u16string& text) const {
    if (hint_) hint_(text);
}

void ItemListBox::Run(int index) const {
    const ListBoxItem* item = ItemAt(index);
    // The action may refill this list: run it on a copy of the data.
    if (item && item->HasAction() && action_) action_->Execute(std::u16string(item->Data()));
}

void ItemListBox::Changed() const {
    if (changed_) changed_();
}
