#pragma once
// The preview's client window: holds the area the page is laid out in,
// enlarged by the zoom and scrolled in steps of 10 pixels. A left click
// zooms in; every zoom change and resize lays the page out again and keeps
// the scroll position.

#include <QScrollArea>

#include <functional>

class PrintPreviewModel;
class TMyPreviewPage;

class TMyClientWindow : public QScrollArea {
public:
    TMyClientWindow(QWidget* parent, PrintPreviewModel& model);

    // The area that holds the page (owned by this window).
    QWidget* GetInner() const { return inner_; }
    void SetPage(TMyPreviewPage* page, int widthPercent);
    // Called after a click changed the zoom.
    void SetOnZoom(std::function<void()> onZoom) { onZoom_ = std::move(onZoom); }

    void ZoomIn();
    void ZoomOut();
    // Lays the page out for the current size and zoom.
    void Resize();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    PrintPreviewModel& model_;
    QWidget* inner_;
    TMyPreviewPage* page_ = nullptr;
    int widthPercent_ = 95;
    std::function<void()> onZoom_;
};
