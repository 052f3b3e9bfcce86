/*
 * Copies the application palette into a table of program colour ids, at construction and on every
 * Reload, so the values stay as they were until Reload runs again. Colours come from the Active
 * group, except grey text, which uses the Disabled text colour. The caption colours reuse the
 * highlight pair.
 */
#include "platform/qt/QtSystemColours.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

Colour FromQColor(const QColor& c) {
    // Alpha is dropped; only red, green and blue are kept.
    return Colour(c.red(), c.green(), c.blue());
}

} // namespace

QtSystemColours::QtSystemColours() {
    Reload();
}

void QtSystemColours::Reload() {
    const QPalette p = QGuiApplication::palette();
    colours_[kWindowText] = FromQColor(p.color(QPalette::Active, QPalette::Text));
    colours_[kWindow] = FromQColor(p.color(QPalette::Active, QPalette::Base));
    colours_[kHighlight] = FromQColor(p.color(QPalette::Active, QPalette::Highlight));
    colours_[kHighlightText] = FromQColor(p.color(QPalette::Active, QPalette::HighlightedText));
    colours_[kButtonFace] = FromQColor(p.color(QPalette::Active, QPalette::Button));
    colours_[kButtonShadow] = FromQColor(p.color(QPalette::Active, QPalette::Dark));
    colours_[kButtonHighlight] = FromQColor(p.color(QPalette::Active, QPalette::Light));
    colours_[kButtonText] = FromQColor(p.color(QPalette::Active, QPalette::ButtonText));
    colours_[kDarkShadow3D] = FromQColor(p.color(QPalette::Active, QPalette::Shadow));
    colours_[kGrayText] = FromQColor(p.color(QPalette::Disabled, QPalette::Text));
    colours_[kActiveCaption] = FromQColor(p.color(QPalette::Active, QPalette::Highlight));
    colours_[kCaptionText] = FromQColor(p.color(QPalette::Active, QPalette::HighlightedText));
}

Colour QtSystemColours::Get(int id) const {
    // An id outside 0 to kCount - 1 gives a default-constructed Colour instead of reading outside
    // the table.
    return id >= 0 && id < kCount ? colours_[id] : Colour();
}
