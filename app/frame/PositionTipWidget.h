#pragma once
// The position tip's window: a small frameless tip window on top of the
// others, never taking the focus, in the desktop's GUI font. It owns its
// WindowPosizione and makes it the program's tip while it exists.

#include "grid/WindowPosizione.h"
#include "grid/WindowPosizioneDisplay.h"

#include <QFont>
#include <QWidget>
#include <memory>

class PositionTipWidget : public QWidget, public WindowPosizioneDisplay {
public:
    explicit PositionTipWidget(QWidget* parent = nullptr);
    ~PositionTipWidget() override;

    WindowPosizione& Tip() { return *tip_; }

    // WindowPosizioneDisplay
    void MeasureText(const CStringW& text, int& width, int& height) override;
    int FrameSize() const override { return 1; }
    bool OwnerToScreen(GridHost& owner, int& x, int& y, int& clientWidth) override;
    void Place(int left, int top, int width, int height) override;
    void SetVisible(bool visible) override { setVisible(visible); }
    void Repaint() override { update(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<WindowPosizione> tip_;
    WindowPosizione* previous_ = nullptr;
    QFont font_;
};
