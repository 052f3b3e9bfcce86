#pragma once
// The window that shows the program's help: a text browser on the help's HTML
// pages, with buttons for the contents page and for going back and forward
// through the pages seen. Links between the pages are followed in place.

#include <QUrl>
#include <QWidget>

class QTextBrowser;
class QToolButton;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTitleText = 9800;
    static constexpr int kContentsText = 9801;
    static constexpr int kBackText = 9802;
    static constexpr int kForwardText = 9803;

    // A window of its own above `owner`, opening the contents at `contents`.
    HelpWindow(QWidget* owner, const QUrl& contents);
    ~HelpWindow() override;

    // Shows the page (and the section its fragment names) and brings the
    // window to the front.
    void ShowUrl(const QUrl& url);
    QUrl GetSource() const;
    QTextBrowser* Browser() const { return browser_; }
    QToolButton* ContentsButton() const { return contents_; }
    QToolButton* BackButton() const { return back_; }
    QToolButton* ForwardButton() const { return forward_; }

private:
    QUrl contentsUrl_;
    QTextBrowser* browser_;
    QToolButton* contents_;
    QToolButton* back_;
    QToolButton* forward_;
};
