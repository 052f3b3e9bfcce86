/*
 * Shows the Qt-free start page in a scroll area. A canvas widget paints the whole page through the
 * Qt canvas, and five child widgets of that canvas (three item lists and two link lines) sit over
 * the page's boxes. Each resize runs the page's layout again with the viewport's size, resizes the
 * canvas to the page's answer and moves the widgets onto their boxes. Tab and Shift+Tab move only
 * among those five widgets.
 */
#include "app/frame/QtStartPageWin.h"

#include "app/frame/QtItemListBox.h"
#include "app/frame/QtStaticLine.h"
#include "platform/qt/QtCanvas.h"
#include "startpage/StartPageWin.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

// The page's boxes drawn whole; the lists and links are widgets above them.
class CanvasWidget : public QWidget {
public:
    CanvasWidget(const StartPageWin& page, QWidget* parent) : QWidget(parent), page_(page) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QtCanvas canvas(painter);
        page_.Paint(canvas);
    }

private:
    const StartPageWin& page_;
};

QRect ToQRect(const PixelRect& r) {
    return {r.left, r.top, r.Width(), r.Height()};
}

} // namespace

QtStartPageWin::QtStartPageWin(StartPageHost& host, Canvas& measure, QWidget* parent)
    : QScrollArea(parent), page_(std::make_unique<StartPageWin>(measure, host)) {
    setFrameShape(QFrame::NoFrame);
    // The canvas keeps the size the page computes rather than the viewport's, so the scroll bars
    // show whenever the page is larger than the window.
    setWidgetResizable(false);
    horizontalScrollBar()->setSingleStep(StartPageWin::kScrollStepX);
    verticalScrollBar()->setSingleStep(StartPageWin::kScrollStepY);
    canvas_ = new CanvasWidget(*page_, this);
    canvas_->resize(StartPageWin::kCanvasWidth, StartPageWin::kCanvasHeight);
    setWidget(canvas_);
    // The lists and links are children of the canvas, so they scroll with it and their geometry is
    // given in canvas coordinates.
    filesList_ = new QtItemListBox(page_->Files().List(), canvas_);
    openLink_ = new QtStaticLine(page_->Files().OpenLink(), canvas_);
    createLink_ = new QtStaticLine(page_->Files().CreateLink(), canvas_);
    highlightsList_ = new QtItemListBox(page_->Highlights().List(), canvas_);
    newsList_ = new QtItemListBox(page_->News().List(), canvas_);
}

// The widgets let go of the page's controls before the page goes.
QtStartPageWin::~QtStartPageWin() {
    // page_ is destroyed after this body, and the base class deletes its children after that.
    // Taking the canvas out and deleting it here destroys the lists and links, which refer to the
    // page's controls, while page_ still exists.
    delete takeWidget();
}

std::array<QWidget*, 5> QtStartPageWin::TabStops() const {
    return {filesList_, openLink_, createLink_, highlightsList_, newsList_};
}

void QtStartPageWin::SetupWindow() {
    page_->SetupWindow(viewport()->width(), viewport()->height());
    LayOut();
}

void QtStartPageWin::RefreshTexts() {
    page_->RefreshTexts();
    openLink_->TextChanged();
    createLink_->TextChanged();
    canvas_->update();
}

void QtStartPageWin::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    LayOut();
}

void QtStartPageWin::LayOut() {
    page_->Layout(viewport()->width(), viewport()->height());
    canvas_->resize(page_->CanvasWidth(), page_->CanvasHeight());
    const auto place = [](QWidget* widget, const InfoBox& box, const PixelRect& inner) {
        // The box gives its list and link rectangles relative to its own corner, and offsetting
        // them by the box's top-left puts them in canvas coordinates.
        widget->setGeometry(ToQRect(inner.Offset(box.Bounds().left, box.Bounds().top)));
    };
    place(filesList_, page_->Files(), page_->Files().ListRect());
    place(openLink_, page_->Files(), page_->Files().OpenLinkRect());
    place(createLink_, page_->Files(), page_->Files().CreateLinkRect());
    place(highlightsList_, page_->Highlights(), page_->Highlights().ListRect());
    place(newsList_, page_->News(), page_->News().ListRect());
    canvas_->update();
}

bool QtStartPageWin::focusNextPrevChild(bool next) {
    const std::array<QWidget*, 5> stops = TabStops();
    const int count = int(stops.size());
    QWidget* focus = QApplication::focusWidget();
    int at = -1;
    for (int i = 0; i < count; ++i)
        if (focus && (focus == stops[size_t(i)] || stops[size_t(i)]->isAncestorOf(focus))) at = i;
    for (int step = 1; step <= count; ++step) {
        // With nothing on the page focused, Tab starts at the first stop and Shift+Tab at the
        // last. Otherwise the index wraps: with 5 stops, Shift+Tab from 0 gives ((0 - 1) % 5 + 5)
        // % 5 = 4.
        const int i = at < 0 ? (next ? step - 1 : count - step)
                             : ((at + (next ? step : -step)) % count + count) % count;
        QWidget* stop = stops[size_t(i)];
        if (!stop->isVisible() || !stop->isEnabled()) continue;
        stop->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        ensureWidgetVisible(stop);
        return true;
    }
    // Answers true even when no stop is visible and enabled, so focus is never handed on to Qt's
    // own chain from here.
    return true;
}
