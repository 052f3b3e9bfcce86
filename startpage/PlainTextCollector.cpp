/*
 * Grows a CStringW by hand. Units are written past its length into reserved room and counted in
 * used_. The length is set only by Keep, when TakeResult hands the text out.
 */
#include "startpage/PlainTextCollector.h"

#include <algorithm>
#include <cstdint>

bool PlainTextCollector::Text16::Grow(size_t kept, size_t n) {
    // The length is what a moved buffer keeps.
    Keep(kept);
    // The limit keeps n + 1 within unsigned before the cast.
    return n < UINT32_MAX - 64 && Reserve(static_cast<unsigned>(n + 1));
}

void PlainTextCollector::Text16::Keep(size_t n) {
    if (!Chars()) return;
    SetLengthRaw(static_cast<unsigned>(n));
    Chars()[n] = 0;
}

void PlainTextCollector::Text(std::u16string_view text) {
    TextFrom(text.size(), [text](char16_t* room) { return size_t(std::copy(text.begin(), text.end(), room) - room); });
}

void PlainTextCollector::Ellipsis() {
    // A pending separator comes first; the ellipsis itself leaves the flag as it was.
    if (separatorPending_) Put(u" ");
    Put(u"...");
}

void PlainTextCollector::TrimTrailing(std::u16string_view chars) {
    const char16_t* text = out_.GetData();
    // Only the count shrinks; the units stay in the buffer until they are overwritten or cut off
    // by Keep.
    while (used_ > 0 && chars.find(text[used_ - 1]) != std::u16string_view::npos)
        --used_;
}

CStringW PlainTextCollector::TakeResult() {
    CStringW result;
    if (used_ > 0) {
        out_.Keep(used_);
        result = out_;
    }
    // A fresh Text16 leaves out_ empty, so the next collection starts with no capacity.
    out_ = Text16();
    used_ = 0;
    separatorPending_ = false;
    return result;
}

char16_t* PlainTextCollector::GrowRoom(size_t n) {
    // Grown by doubling, so that many small texts cost a linear time.
    const size_t grown = std::max<size_t>({used_ + n, size_t(out_.GetCapacity()) * 2, 64});
    if (!out_.Grow(used_, grown)) return nullptr;
    return out_.Buffer() + used_;
}

void PlainTextCollector::Put(std::u16string_view units) {
    if (char16_t* room = Room(units.size())) {
        std::copy(units.begin(), units.end(), room);
        used_ += units.size();
    }
}
