/*
 * One channel item: its texts, date, categories and enclosures, filled by Parse, with DateText and
 * TimeText forwarding to the date's formatting.
 */
#pragma once
// One entry of a channel.

#include "startpage/Rss2Date.h"
#include "startpage/Rss2Enclosure.h"

#include "core/CStringW.h"

#include <vector>

class Rss2Item {
public:
    virtual ~Rss2Item() = default;
    virtual bool Parse(const tinyxml2::XMLElement& element);
    virtual bool IsValid() const { return valid; }

    CStringW DateText() const { return pubDate.DateText(); }
    CStringW TimeText() const { return pubDate.TimeText(); }
    bool HasCategory(const CStringW& category) const;

    CStringW title;
    CStringW link;
    CStringW guid;
    Rss2Date pubDate;
    CStringW description;
    // Every "category" child in document order, duplicates kept.
    std::vector<CStringW> categories;
    std::vector<Rss2Enclosure> enclosures;
    bool valid = false;
};
