#pragma once
// The info pane's window: the strip under the data windows that shows the
// program-wide InfoWindow. It paints the text entries in the desktop's
// default GUI font and holds the list box of choice mode (Enter or a double
// click chooses, Esc goes back to the grid, F6 runs command 2553).
//
// It owns its InfoWindow and makes it the program-wide pane while it exists,
// so the per-kind logic reaches it through GetInfoPane().

#include "grid/InfoWindow.h"
#include "grid/InfoWindowDisplay.h"

#include <QWidget>
#include <memory>

class Font;
class QListWidget;
class QtImageCanvas;

class InfoPaneWidget : public QWidget, public InfoWindowDisplay {
    Q_OBJECT
public:
    // lines: the number of text lines shown (setting LinesInfoWin).
    explicit InfoPaneWidget(int lines, QWidget* parent = nullptr);
    ~InfoPaneWidget() override;

    InfoWindow& Pane() { return *pane_; }
    // One text line, in pixels: the GUI font's height and external leading.
    int LineHeight() const { return pane_->GetLineHeight(); }
    // A new number of lines (the setting changed); the height follows.
    void SetLines(int lines);
    QListWidget* ListBox() const { return list_; }
    const Font& PaneFont() const { return *font_; }

    // InfoWindowDisplay
    void Repaint() override;
    void ClearList() override;
    void AddListLine(const CStringW& text) override;
    void ShowList(bool show) override;
    void FocusList() override;
    int GetSelectedIndex() const override;
    void SelectLine(int index) override;
    CStringW GetLineText(int index) const override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void resizeEvent(QResizeEvent* event) override;

private:
    void MeasureFont();

    std::unique_ptr<InfoWindow> pane_;
    InfoPane* previousPane_;
    QListWidget* list_;
    // The desktop's GUI font, made on a measuring device at the screen's resolution.
    std::unique_ptr<QtImageCanvas> measure_;
    std::unique_ptr<Font> font_;
};
