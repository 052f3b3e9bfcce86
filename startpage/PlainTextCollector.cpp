#include "startpage/PlainTextCollector.h"

void PlainTextCollector::LineBreak() {
    out_ += u'\n';
    separatorPending_ = false;
}

void PlainTextCollector::Text(std::u16string_view text) {
    if (text.empty()) return;
    if (separatorPending_) out_ += u' ';
    out_ += text;
    separatorPending_ = true;
}

void PlainTextCollector::Ellipsis() {
    if (separatorPending_) out_ += u' ';
    out_ += u"...";
}
