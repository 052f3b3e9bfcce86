// Timing of the channel reader: channels of 0.5 and 1 MiB whose one
// description is dense with entities and markup, read (Rss2File) and rendered
// (ItemDescriptionToPlainText). The 1 MiB channel may take at most 2.2 times
// the 0.5 MiB one (linear), and at most 3 times loading the same bytes into a
// tinyxml2 document alone. Each figure is the processor time of the fastest
// of several runs, so that a neighbour's burst on a shared machine does not
// decide.
//
// tinyxml2 decodes a text only when it is first asked for it, so "alone" is a
// document whose texts are still undecoded. The figure of the same document
// with its texts read (newline normalisation, as the reader must have it) is
// printed beside it for comparison; the limit stays on the first.
#include "core/CoreGlobals.h"
#include "startpage/Rss2File.h"
#include "startpage/RssPlainText.h"

#include "CpuTiming.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// An escaped HTML description of about size bytes: entities, tags, stray "&".
std::string Channel(size_t size) {
    const std::string piece = "caf&amp;eacute; &amp;#x41; Q&amp;A &lt;br&gt;&lt;b&gt;bold&lt;/b&gt; &amp;lt;x ";
    std::string description;
    while (description.size() < size)
        description += piece;
    return "<rss version=\"2.0\"><channel><title>Bench</title><item><title>One</title><link>http://h/1</link>"
           "<description>" +
           description + "&lt;a href=\"http://h/1\"&gt;more&lt;/a&gt;</description></item></channel></rss>";
}

template <typename F>
double Fastest(F run) {
    double best = 1e18;
    for (int i = 0; i < 11; ++i)
        best = std::min(best, Time(run));
    return best;
}

size_t sink = 0;

double ReadAndRender(const std::string& bytes) {
    return Fastest([&] {
        Rss2File file;
        if (!file.ParseBytes(bytes) || file.channel.items.empty()) std::abort();
        sink += ItemDescriptionToPlainText(file.channel.items[0]).GetLength();
    });
}

double ReadAlone(const std::string& bytes) {
    return Fastest([&] {
        Rss2File file;
        if (!file.ParseBytes(bytes) || file.channel.items.empty()) std::abort();
        sink += file.channel.items[0].description.GetLength();
    });
}

double TinyXmlAlone(const std::string& bytes) {
    return Fastest([&] {
        tinyxml2::XMLDocument document(false, tinyxml2::PRESERVE_WHITESPACE);
        if (document.Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS) std::abort();
        sink += document.FirstChildElement() != nullptr;
    });
}

// The same load with the description's text asked for, as any reader of it must.
double TinyXmlWithText(const std::string& bytes) {
    return Fastest([&] {
        tinyxml2::XMLDocument document(false, tinyxml2::PRESERVE_WHITESPACE);
        if (document.Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS) std::abort();
        const tinyxml2::XMLElement* item =
            document.FirstChildElement()->FirstChildElement()->FirstChildElement("item");
        const char* text = item ? item->FirstChildElement("description")->GetText() : nullptr;
        if (!text) std::abort();
        sink += std::strlen(text);
    });
}

} // namespace

int main() {
    InitCoreGlobals(); // as the program does at start
    const std::string half = Channel(512 * 1024);
    const std::string full = Channel(1024 * 1024);
    const double halfMs = ReadAndRender(half);
    const double fullMs = ReadAndRender(full);
    const double readMs = ReadAlone(full);
    const double tinyMs = TinyXmlAlone(full);
    const double tinyTextMs = TinyXmlWithText(full);
    const double growth = fullMs / halfMs;
    const double overTiny = fullMs / tinyMs;
    std::printf("read and render 0.5 MiB: %.2f ms\nread and render 1 MiB:   %.2f ms (x%.2f, limit 2.2)\n"
                "read alone 1 MiB:        %.2f ms\n"
                "tinyxml2 alone 1 MiB:    %.2f ms (reader x%.2f, limit 3; read alone x%.2f)\n"
                "tinyxml2, texts read:    %.2f ms (x%.2f of alone; reader x%.2f of it)\n",
                halfMs, fullMs, growth, readMs, tinyMs, overTiny, readMs / tinyMs, tinyTextMs,
                tinyTextMs / tinyMs, fullMs / tinyTextMs);
    const bool ok = growth <= 2.2 && overTiny <= 3.0;
    std::printf("%s\n", ok ? "OK" : "TOO SLOW");
    return ok ? 0 : 1;
}
