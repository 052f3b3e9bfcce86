// Fuzz entry for the channel reader: the bytes are a downloaded channel, read
// as the portal reads it, then every item's texts rendered as the start page
// shows them. Nothing may crash; a rendered text never ends in a blank.
//
// Built with libFuzzer by the "fuzz" preset; the plain driver
// (LoaderFuzzDriver.cpp) feeds the corpus to the same function in CI.

#include "LoaderFuzz.h"

#include "startpage/Rss2File.h"
#include "startpage/RssPlainText.h"

#include <cstdlib>
#include <string_view>

namespace {

void CheckRendered(const CStringW& text) {
    if (text.HasText() && (text.GetAt(text.GetLength() - 1) == u' ' || text.GetAt(text.GetLength() - 1) == u'\n'))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Rss2File file;
    if (!file.ParseBytes(bytes) || !file.IsValid()) return 0;
    CheckRendered(DescriptionToPlainText(file.channel.description));
    for (const Rss2Item& item : file.channel.items) {
        CheckRendered(DescriptionToPlainText(item.title));
        CheckRendered(ItemDescriptionToPlainText(item));
        item.DateText();
        item.TimeText();
    }
    return 0;
}
