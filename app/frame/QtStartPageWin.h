#pragma once
// The start page on the screen: a scroll area over the page's canvas (at
// least 780 by 460 pixels, growing with the window; steps of 7 and 16
// pixels), which paints the boxes through the Qt canvas and holds the three
// link lists and the two links of "Recent files" as widgets at the boxes'
// places. Tab and Shift+Tab visit those five in opposite orders, wrapping.
// The Qt-free page (StartPageWin) keeps the contents and the rules.

#include <QScrollArea>
#include <array>
#include <memory>

class Canvas;
class QtItemListBox;
class QtStaticLine;
class StartPageHost;
class StartPageWin;

class QtStartPageWin : public QScrollArea {
public:
    // measure: the device the entries are measured on (not owned, outlives the page).
    QtStartPageWin(StartPageHost& host, Canvas& measure, QWidget* parent = nullptr);
    ~QtStartPageWin() override;

    StartPageWin& Page() const { return *page_; }
    QWidget* PageCanvas() const { return canvas_; }
    QtItemListBox* FilesList() const { return filesList_; }
    QtItemListBox* NewsList() const { return newsList_; }
    QtItemListBox* HighlightsList() const { return highlightsList_; }
    QtStaticLine* OpenLink() const { return openLink_; }
    QtStaticLine* CreateLink() const { return createLink_; }
    // The tab stops in Tab's order.
    std::array<QWidget*, 5> TabStops() const;

    // Lays the page out for the current size, fills it and asks for the channels.
    void SetupWindow();
    // After a language change: the texts of the page and its links.
    void RefreshTexts();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // The canvas's size follows the window; the widgets follow the boxes.
    void LayOut();

    std::unique_ptr<StartPageWin> page_;
    QWidget* canvas_ = nullptr;
    QtItemListBox* filesList_ = nullptr;
    QtItemListBox* newsList_ = nullptr;
    QtItemListBox* highlightsList_ = nullptr;
    QtStaticLine* openLink_ = nullptr;
    QtStaticLine* createLink_ = nullptr;
};
