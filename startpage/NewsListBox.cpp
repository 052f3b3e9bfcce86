/*
 * Fills a titled InfoBox with news entries. When an entry is clicked or chosen with Enter, its
 * link is run through an OpenUrlAction on the host.
 */
#include "startpage/NewsListBox.h"

#include "startpage/StartPageHost.h"
#include "startpage/StartPageStyles.h"

NewsListBox::NewsListBox(Canvas& measure, StartPageHost& host, const StartPageStyles& styles)
    : InfoBox(measure, host, styles, host.Text(3234)), action_(host) {
    List().SetAction(&action_);
}

void NewsListBox::AddNewsItem(const std::u16string& title, const std::u16string& text,
                              const std::u16string& link) {
    // The link becomes the item's data, which the action receives; the tooltip stays empty.
    auto item = std::make_unique<ListBoxItem>(title, &styles_.title, true, link, u"");
    item->SetSecondLine(text, &styles_.description);
    List().AddItem(std::move(item));
}
