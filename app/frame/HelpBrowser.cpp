#include "app/frame/HelpBrowser.h"

#include <QScrollBar>

HelpBrowser::HelpBrowser(QWidget* parent, const HelpPageReader& pages) : QTextBrowser(parent), pages_(pages) {
    // Links are judged by the help window before anything is opened.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    // The reader's own scrolling (keys, wheel, bar) and another page let go
    // of the section.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { heldAnchor_.clear(); });
    connect(this, &QTextBrowser::sourceChanged, this, [this] { heldAnchor_.clear(); });
}

void HelpBrowser::HoldAnchor(const QString& name) {
    heldAnchor_ = name;
    if (!name.isEmpty()) scrollToAnchor(name);
}

void HelpBrowser::resizeEvent(QResizeEvent* event) {
    // A new width wraps the page anew and moves the section.
    QTextBrowser::resizeEvent(event);
    if (!heldAnchor_.isEmpty()) scrollToAnchor(heldAnchor_);
}

QVariant HelpBrowser::loadResource(int /*type*/, const QUrl& name) {
    const QUrl url = name.isRelative() ? source().resolved(name) : name;
    QByteArray bytes;
    if (!pages_.Read(url, bytes)) return QVariant();
    return bytes;
}
