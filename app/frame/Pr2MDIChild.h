#pragma once
// The child frame of the MDI client around one content window: a data
// window, the message window or the start page. Closing the message window's
// or the start page's frame only hides it; a data window's frame closes when
// its window agrees (QtDataWindow::CanClose).

#include "core/CStringW.h"

#include <QMdiSubWindow>

class QtDataWindow;
class ShBaseClient;

class Pr2MDIChild : public QMdiSubWindow {
public:
    enum class Content { kDataWindow, kMessageWindow, kStartPage };

    // Takes content as its widget (owned by the frame from then on).
    Pr2MDIChild(ShBaseClient& client, QWidget* content, Content kind, const CStringW& caption);
    ~Pr2MDIChild() override;

    Content GetContentKind() const { return kind_; }
    QWidget* GetContent() const { return widget(); }
    // The data window when the content is one.
    QtDataWindow* GetDataWindow() const;
    void SetWindowCaption(const CStringW& caption);
    CStringW GetWindowCaption() const;
    // The frame's rectangle in the client's area when shown normally (also
    // while it is maximised or minimised).
    QRect GetNormalGeometry() const;
    // Places the frame and remembers the place as its normal one (also
    // before it is shown, and when it is then shown maximised).
    void SetNormalGeometry(const QRect& rect);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void RememberNormalGeometry();
    void RetitleMainWindow();

    ShBaseClient& client_;
    Content kind_;
    QRect normalGeometry_;
};
