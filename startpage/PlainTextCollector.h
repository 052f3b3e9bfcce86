#pragma once
// Collects the plain text of a channel's markup: adjacent texts joined by one
// blank, a line break starting a new line without a blank after it. Texts
// are written straight into the text handed out at the end, so a large one is
// never copied, and the room they are written into is never filled first.

#include "core/CStringW.h"

#include <string_view>

class PlainTextCollector {
public:
    void LineBreak() {
        PutUnit(u'\n');
        separatorPending_ = false;
    }
    void Text(std::u16string_view text);
    // A text that write(char16_t* room) puts into room, at most atMost units,
    // returning how many; nothing when it writes none.
    template <typename Write>
    void TextFrom(size_t atMost, Write&& write) {
        const size_t before = used_;
        if (separatorPending_) PutUnit(u' ');
        char16_t* room = Room(atMost);
        const size_t n = room ? write(room) : 0;
        if (n == 0) {
            used_ = before;
            return;
        }
        used_ += n;
        separatorPending_ = true;
    }
    // The stand-in for the link to the item's own page.
    void Ellipsis();
    // Drops the units of chars at the end.
    void TrimTrailing(std::u16string_view chars);
    // The text collected; the collector starts again empty.
    CStringW TakeResult();

private:
    // A text whose units are written in place, beyond its length, and
    // counted only when the collection ends.
    class Text16 : public CStringW {
    public:
        // Room for n units (a terminator besides) of which the first kept
        // were written; false when there is none.
        bool Grow(size_t kept, size_t n);
        // The first n units written become the text.
        void Keep(size_t n);
        char16_t* Buffer() { return Chars(); }
    };

    // Room for n more units after the collected ones, null when there is none.
    char16_t* Room(size_t n) {
        // Inline while there is room: it is asked for each text.
        if (used_ + n + 1 <= out_.GetCapacity()) return out_.Buffer() + used_;
        return GrowRoom(n);
    }
    // Room(n) when the text must grow first.
    char16_t* GrowRoom(size_t n);
    void Put(std::u16string_view units);
    // Inline: a blank or line break comes with most texts.
    void PutUnit(char16_t unit) {
        if (char16_t* room = Room(1)) {
            *room = unit;
            ++used_;
        }
    }

    Text16 out_;
    size_t used_ = 0;
    bool separatorPending_ = false;
};
