#include "app/frame/HelpBrowser.h"

HelpBrowser::HelpBrowser(QWidget* parent, const HelpPageReader& pages) : QTextBrowser(parent), pages_(pages) {
    // Links are judged by the help window before anything is opened.
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

QVariant HelpBrowser::loadResource(int /*type*/, const QUrl& name) {
    const QUrl url = name.isRelative() ? source().resolved(name) : name;
    QByteArray bytes;
    if (!pages_.Read(url, bytes)) return QVariant();
    return bytes;
}
