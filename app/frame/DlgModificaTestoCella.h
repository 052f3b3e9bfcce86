#pragma once
// The resizable editor of one cell's text (dialog 4079). The edit grows with
// the dialog; OK, Cancel and "&?" keep their left edges and stay at the
// dialog's bottom. The creator keeps the rectangle of the last OK for the
// next showing.

#include "app/frame/OrvDialogWindow.h"
#include "platform/PixelRect.h"

class QPlainTextEdit;
class QPushButton;

class DlgModificaTestoCella : public OrvDialogWindow {
    Q_OBJECT
public:
    static constexpr int kDialogId = 4079;
    static constexpr int kControlText = 20;
    static constexpr int kHelpTopic = 2215;

    DlgModificaTestoCella(QWidget* parent, const CStringW& text);

    // In and out: the text, and the dialog's screen rectangle (empty: none).
    CStringW text;
    PixelRect rect;

    QPlainTextEdit* TextEdit() const { return edit_; }
    QPushButton* Button(int controlId) const;

protected:
    void SetupWindow() override;
    void Placed() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPlainTextEdit* edit_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* help_;
    // Dialog size minus edit size, and the OK button's top from the bottom.
    int marginWidth_ = 0;
    int marginHeight_ = 0;
    int buttonsFromBottom_ = 0;
    bool measured_ = false;
};
