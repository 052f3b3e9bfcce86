/*
 * Fills an InfoBox with one link entry per highlight; clicking an entry hands its data to
 * OpenUrlAction, which opens it through the host's portal.
 */
#include "startpage/HighlightBox.h"

#include "startpage/StartPageHost.h"
#include "startpage/StartPageStyles.h"

HighlightBox::HighlightBox(Canvas& measure, StartPageHost& host, const StartPageStyles& styles)
    : InfoBox(measure, host, styles, host.Text(3233)), action_(host) {
    List().SetAction(&action_);
}

void HighlightBox::AddHighlight(const std::u16string& text, const std::u16string& link) {
    List().AddItem(std::make_unique<ListBoxItem>(text, &styles_.link, true, link, text));
}
