#pragma once
// The text browser of the help window: it loads pages, style sheets and
// images only through HelpPageReader, so nothing outside the help's folder
// and nothing unbounded is ever read, whatever a page links to.

#include "app/frame/HelpPageReader.h"

#include <QTextBrowser>

class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    HelpBrowser(QWidget* parent, const HelpPageReader& pages);

    const HelpPageReader& Pages() const { return pages_; }
    QVariant loadResource(int type, const QUrl& name) override;

private:
    HelpPageReader pages_;
};
