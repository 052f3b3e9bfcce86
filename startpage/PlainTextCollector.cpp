#include "startpage/PlainTextCollector.h"

#include <algorithm>

void PlainTextCollector::LineBreak() {
    Put(u"\n");
    separatorPending_ = false;
}

void PlainTextCollector::Text(std::u16string_view text) {
    TextFrom(text.size(), [text](char16_t* room) { return size_t(std::copy(text.begin(), text.end(), room) - room); });
}

void PlainTextCollector::Ellipsis() {
    if (separatorPending_) Put(u" ");
    Put(u"...");
}

void PlainTextCollector::TrimTrailing(std::u16string_view chars) {
    const char16_t* text = out_.GetData();
    while (used_ > 0 && chars.find(text[used_ - 1]) != std::u16string_view::npos)
        --used_;
}

CStringW PlainTextCollector::TakeResult() {
    out_.Truncate(static_cast<unsigned>(used_));
    CStringW result = out_;
    out_ = CStringW();
    used_ = 0;
    separatorPending_ = false;
    return result;
}

char16_t* PlainTextCollector::Room(size_t n) {
    const size_t need = used_ + n;
    if (need > out_.GetLength()) {
        // Grown by doubling, so that many small texts cost a linear time.
        const size_t grown = std::max<size_t>({need, size_t(out_.GetLength()) * 2, 64});
        if (grown >= UINT32_MAX - 64 || !out_.SetLength(static_cast<unsigned>(grown), u'\0')) return nullptr;
    }
    char16_t* chars = out_.GetWritableBuffer();
    return chars ? chars + used_ : nullptr;
}

void PlainTextCollector::Put(std::u16string_view units) {
    if (char16_t* room = Room(units.size())) {
        std::copy(units.begin(), units.end(), room);
        used_ += units.size();
    }
}
