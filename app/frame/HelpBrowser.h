#pragma once
// The text browser of the help window: it loads pages, style sheets and
// images only through HelpPageReader, so nothing outside the help's folder
// and nothing unbounded is ever read, whatever a page links to. A section
// asked for stays at the top while the browser takes its size.

#include "app/frame/HelpPageReader.h"

#include <QTextBrowser>

class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    HelpBrowser(QWidget* parent, const HelpPageReader& pages);

    const HelpPageReader& Pages() const { return pages_; }
    QVariant loadResource(int type, const QUrl& name) override;
    // Scrolls the section `name` to the top and keeps it there through the
    // new sizes that follow (the window placed, a scroll bar shown) until
    // the reader scrolls or another page is shown; empty lets go.
    void HoldAnchor(const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    HelpPageReader pages_;
    QString heldAnchor_;
};
