#pragma once
// An RSS 2.0 document: the root's version and base address and its channel.

#include "startpage/Rss2Channel.h"

#include "core/CStringW.h"

#include <string_view>

namespace tinyxml2 {
class XMLDocument;
}

class Rss2File {
public:
    virtual ~Rss2File() = default;
    // The document must be read with entities off (see ReadDocument); its
    // white space may be preserved or collapsed.
    virtual bool Parse(const tinyxml2::XMLDocument& document);
    virtual bool IsValid() const { return valid; }

    // Reads bytes into document, made with entities off (ParseBytes also
    // keeps its white space, which Parse collapses itself in the pass that
    // decodes the texts: the XML reader's own collapsing costs more than the
    // whole read). False when they are not well-formed XML.
    static bool ReadDocument(std::string_view bytes, tinyxml2::XMLDocument& document);
    // Parse of the bytes; not well-formed XML leaves this as it was.
    bool ParseBytes(std::string_view bytes);

    CStringW version;
    CStringW xmlBase;
    Rss2Channel channel;
    bool valid = false;
};
