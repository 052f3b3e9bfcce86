#pragma once
// The search parameters (dialog 4049 "Search", captioned "Replace" in
// replace mode): the search text with its history, the replacement with its
// history (replace mode only), whole words, case, selected area. Results:
// 0 cancelled (also Esc), 1 find, 2 nothing to search, 3 replace all. The
// dialog changes only its copy of the parameters.

#include "app/frame/OrvDialogWindow.h"
#include "services/SearchParams.h"

class QCheckBox;
class TLComboBox;

class DlgFindReplacePrendiDati : public OrvDialogWindow {
    Q_OBJECT
public:
    static constexpr int kDialogId = 4049;
    static constexpr int kControlSearch = 11;
    static constexpr int kControlReplace = 13;
    static constexpr int kControlSearchLabel = 14;
    static constexpr int kControlReplaceLabel = 15;
    static constexpr int kControlWholeWords = 18;
    static constexpr int kControlIgnoreCase = 19;
    static constexpr int kControlSelectedArea = 20;
    static constexpr int kControlFind = 10;
    static constexpr int kControlReplaceAll = 12;
    static constexpr int kReplaceCaption = 3217;
    static constexpr int kSearchHelpTopic = 2208;
    static constexpr int kReplaceHelpTopic = 2209;
    static constexpr int kResultCancel = 0;
    static constexpr int kResultFind = 1;
    static constexpr int kResultEmpty = 2;
    static constexpr int kResultReplaceAll = 3;

    DlgFindReplacePrendiDati(QWidget* parent, const SearchParams& params);

    // The dialog's copy, read by the caller when the result is not 0.
    SearchParams params;

    TLComboBox* SearchCombo() const { return search_; }
    TLComboBox* ReplaceCombo() const { return replace_; }

protected:
    void SetupWindow() override;

private:
    void Finish(int result);

    bool replaceMode_;
    TLComboBox* search_;
    TLComboBox* replace_;
    QCheckBox* wholeWords_;
    QCheckBox* ignoreCase_;
    QCheckBox* selectedArea_;
};
