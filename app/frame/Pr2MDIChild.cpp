#include "app/frame/Pr2MDIChild.h"

#include "app/frame/QtDataWindow.h"
#include "app/frame/QtText.h"
#include "app/frame/ShBaseClient.h"

#include "app/frame/ShBaseFrame.h"

#include <QCloseEvent>

Pr2MDIChild::Pr2MDIChild(ShBaseClient& client, QWidget* content, Content kind, const CStringW& caption)
    : client_(client), kind_(kind) {
    setWidget(content);
    // Data windows go with their frame; the message window and the start page
    // are only ever hidden.
    setAttribute(Qt::WA_DeleteOnClose, kind == Content::kDataWindow);
    SetWindowCaption(caption);
}

Pr2MDIChild::~Pr2MDIChild() {
    // Not while the client itself is going (it forgets everything then).
    if (GetClient() == &client_) client_.ForgetChild(this);
}

QtDataWindow* Pr2MDIChild::GetDataWindow() const {
    return kind_ == Content::kDataWindow ? static_cast<QtDataWindow*>(widget()) : nullptr;
}

void Pr2MDIChild::SetWindowCaption(const CStringW& caption) {
    setWindowTitle(QtText::ToQString(caption));
}

CStringW Pr2MDIChild::GetWindowCaption() const {
    return QtText::FromQString(windowTitle());
}

QRect Pr2MDIChild::GetNormalGeometry() const {
    return normalGeometry_.isValid() ? normalGeometry_ : geometry();
}

void Pr2MDIChild::SetNormalGeometry(const QRect& rect) {
    setGeometry(rect);
    normalGeometry_ = rect;
}

void Pr2MDIChild::RememberNormalGeometry() {
    if (!isMaximized() && !isMinimized() && isVisible()) normalGeometry_ = geometry();
}

void Pr2MDIChild::changeEvent(QEvent* event) {
    QMdiSubWindow::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange) RetitleMainWindow();
}

void Pr2MDIChild::showEvent(QShowEvent* event) {
    QMdiSubWindow::showEvent(event);
    RetitleMainWindow();
}

void Pr2MDIChild::hideEvent(QHideEvent* event) {
    QMdiSubWindow::hideEvent(event);
    RetitleMainWindow();
}

void Pr2MDIChild::RetitleMainWindow() {
    // The main window's title names the active child, while it is shown.
    if (client_.GetActiveChild() == this)
        if (ShBaseFrame* frame = GetMainFrame()) frame->UpdateTitle();
}

void Pr2MDIChild::moveEvent(QMoveEvent* event) {
    QMdiSubWindow::moveEvent(event);
    RememberNormalGeometry();
}

void Pr2MDIChild::resizeEvent(QResizeEvent* event) {
    QMdiSubWindow::resizeEvent(event);
    RememberNormalGeometry();
}

void Pr2MDIChild::closeEvent(QCloseEvent* event) {
    if (kind_ != Content::kDataWindow) {
        // The message window and the start page stay; the frame's menu goes
        // back to the one without a document.
        event->ignore();
        hide();
        if (client_.GetHooks().buildMenuWithoutDocument) client_.GetHooks().buildMenuWithoutDocument();
        return;
    }
    QtDataWindow* window = GetDataWindow();
    if (window && !window->CanClose()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}
