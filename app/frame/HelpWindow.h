#pragma once
// The window that shows the program's help: a text browser on the help's HTML
// pages, with buttons for the contents page and for going back and forward
// through the pages seen. Links between the pages are followed in place, web
// addresses go to the desktop's browser, and any other link is not followed:
// the status line says so. A main window of its own kind (a frame to
// assistive tools), owned by the program's main window; while a modal dialog
// runs it stays usable above it. Like the dialogs it opens inside the free
// area of its owner's screen, frame included, and stays there
// (ScreenPlacement).

#include "app/frame/ScreenPlacement.h"

#include <QMainWindow>
#include <QPointer>
#include <QUrl>

class HelpBrowser;
class QToolButton;

class HelpWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kTitleText = 9800;
    static constexpr int kContentsText = 9801;
    static constexpr int kBackText = 9802;
    static constexpr int kForwardText = 9803;
    static constexpr int kLinkNotFollowedText = 9804;
    static constexpr int kPageUnreadableText = 9805;

    // A window of its own above `owner`, opening the contents at `contents`;
    // the help's pages are those of the contents page's folder.
    HelpWindow(QWidget* owner, const QUrl& contents);
    ~HelpWindow() override;

    // Shows the page (and the section its fragment names) and brings the
    // window to the front, active and usable above the modal dialog that
    // runs if any, also when it was closed or minimised.
    void ShowUrl(const QUrl& url);
    QUrl GetSource() const;
    // What the help does with a link clicked in a page.
    void FollowLink(const QUrl& link);
    HelpBrowser* Browser() const { return browser_; }
    QToolButton* ContentsButton() const { return contents_; }
    QToolButton* BackButton() const { return back_; }
    QToolButton* ForwardButton() const { return forward_; }

    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void StayUsableAbove(QWidget* modal);

    QUrl contentsUrl_;
    HelpBrowser* browser_;
    QToolButton* contents_;
    QToolButton* back_;
    QToolButton* forward_;
    // The modal dialog the help was last asked from while it ran.
    QPointer<QWidget> modal_;
    ScreenPlacement placement_;
};
