#pragma once
// A property sheet: pages on tabs, and OK, Cancel and "&?" laid out in that
// order on the right of one row. An extra button (control 200) with the
// creator's caption stands left of OK, as far from OK as Cancel is; it
// closes the sheet as OK does and leaves a flag telling so. Both remember the
// page that was current.

#include "app/frame/OrvDialogWindow.h"

#include <vector>

class QPushButton;
class QStackedWidget;
class QTabBar;
class TLPropertyPage;

class TLPropertySheet : public OrvDialogWindow {
    Q_OBJECT
public:
    static constexpr int kIdExtra = 200;

    TLPropertySheet(QWidget* parent, const CStringW& title, int startPage = 0);
    ~TLPropertySheet() override;

    // Captions set before the sheet runs; empty keeps OK's and Cancel's own,
    // and hides the extra button.
    CStringW okCaption;
    CStringW cancelCaption;
    CStringW extraCaption;

    // Set when the sheet closes: by the extra button, and the page current then.
    bool closedByExtra = false;
    int closedPage = -1;

    // Called by the page's constructor; the sheet owns the page.
    void AddPage(TLPropertyPage* page);
    void RetitlePage(TLPropertyPage* page);
    int GetPageCount() const { return int(pages_.size()); }
    TLPropertyPage* GetPage(int index) const;
    int GetCurrentIndex() const { return current_; }
    // Moves to a page as a click on its tab does; false when the current
    // page refuses to be left or the index is out of range.
    bool SetActivePage(int index);
    void RememberCurrentPage() { closedPage = current_; }
    // OK (kIdOk) or the extra button (kIdExtra) pressed.
    void Cmd200(int commandId);

    QPushButton* Button(int controlId) const;
    QTabBar* Tabs() const { return tabs_; }

    bool ShowHelp() override;

protected:
    void SetupWindow() override;
    void Placed() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnTabChanged(int index);
    void PlaceExtraButton();

    int startPage_;
    int current_ = -1;
    std::vector<TLPropertyPage*> pages_;
    QTabBar* tabs_;
    QStackedWidget* stack_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* help_;
    QPushButton* extra_;
};
