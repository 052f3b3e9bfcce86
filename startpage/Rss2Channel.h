#pragma once
// A channel: its texts and its items in document order.

#include "startpage/Rss2Item.h"

#include "core/CStringW.h"

#include <vector>

class Rss2Channel {
public:
    virtual ~Rss2Channel() = default;
    virtual bool Parse(const tinyxml2::XMLElement& element);
    virtual bool IsValid() const { return valid; }

    CStringW title;
    CStringW link;
    CStringW description;
    CStringW language;
    std::vector<Rss2Item> items;
    bool valid = false;
};
