#pragma once
// A file attached to a channel item: its address, type and length.

#include "core/CStringW.h"

namespace tinyxml2 {
class XMLElement;
}

class Rss2Enclosure {
public:
    virtual ~Rss2Enclosure() = default;
    // An "enclosure" element with "url", "type" and "length".
    virtual bool Parse(const tinyxml2::XMLElement& element);
    virtual bool IsValid() const { return valid; }

    CStringW url;
    CStringW type;
    int length = 0; // leading digits of the attribute; 0 when none or too large
    bool valid = false;
};
