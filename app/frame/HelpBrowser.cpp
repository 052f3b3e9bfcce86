#include "app/frame/HelpBrowser.h"

#include <QPixmap>
#include <QScrollBar>
#include <QTextDocument>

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

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    const QUrl url = name.isRelative() ? source().resolved(name) : name;
    QByteArray bytes;
    const bool read = pages_.Read(url, bytes);
    // Whatever is refused is still answered: on no answer the document reads
    // the file itself, and on a picture it cannot decode the layout loads the
    // image's name directly, both without any bound (a device, a FIFO).
    if (type == QTextDocument::ImageResource) {
        QPixmap picture;
        if (read && picture.loadFromData(bytes)) return picture;
        // Left out: one transparent pixel takes no room on the page.
        QPixmap nothing(1, 1);
        nothing.fill(Qt::transparent);
        return nothing;
    }
    return read ? bytes : QByteArray();
}
