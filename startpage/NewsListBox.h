#pragma once
// The "News" box: a title and its description per item of the news channel.

#include "startpage/InfoBox.h"

class NewsListBox : public InfoBox {
public:
    NewsListBox(Canvas& measure, StartPageHost& host, const StartPageStyles& styles);
    void AddNewsItem(const std::u16string& title, const std::u16string& text, const std::u16string& link);

private:
    OpenUrlAction action_;
};
