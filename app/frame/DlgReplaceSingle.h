#pragma once
// The confirmation of one replacement (dialog 4052): the text found, the
// replacement (editable). Results: 0 stop (also Esc), 1 leave this one and
// find the next, 2 replace, 3 replace this and all further ones. The
// creator carries the replacement and the rectangle between showings.

#include "app/frame/OrvDialogWindow.h"
#include "platform/PixelRect.h"

class TLEdit;
class TLStatic;

class DlgReplaceSingle : public OrvDialogWindow {
    Q_OBJECT
public:
    static constexpr int kDialogId = 4052;
    static constexpr int kHelpTopic = 2208;
    static constexpr int kControlFound = 21;
    static constexpr int kControlReplacement = 22;
    static constexpr int kControlFind = 23;
    static constexpr int kControlReplaceAll = 24;
    static constexpr int kControlReplace = 25;
    static constexpr int kLabelFound = 101;
    static constexpr int kLabelReplacement = 102;

    explicit DlgReplaceSingle(QWidget* parent);

    CStringW found;
    // In and out.
    CStringW replacement;
    // The dialog's place on the screen (empty: none); kept unless cancelled.
    PixelRect rect;

    TLEdit* ReplacementEdit() const { return edit_; }

protected:
    void SetupWindow() override;
    void Placed() override;

private:
    void Finish(int result);

    TLStatic* found_;
    TLEdit* edit_;
};
