#pragma once
// The publication date of a channel item (RFC 822), hour and minute moved to
// UTC by the zone of the text, without carry into day, month or year.

#include "core/CStringW.h"

class Rss2Date {
public:
    virtual ~Rss2Date() = default;
    // text in UTF-8; null leaves every field 0.
    virtual void ParseRssDate(const char* text);

    CStringW DateText() const; // "yyyymmdd"
    CStringW TimeText() const; // "hhmmss"

    int year = 0;
    int month = 0;   // 1 to 12, 0 when not recognised
    int day = 0;
    int weekday = 0; // 1 Monday to 7 Sunday, 0 when not recognised
    int hour = 0;
    int minute = 0;
    int second = 0;
};
