#pragma once
// A page of the label sheet as a Qt form: edits, check boxes, list boxes and
// buttons made from the page's control list and bound to its control values
// (LabelPageControls). The page model does the work; the form only moves
// values between the widgets and the model and passes clicks on.

#include "app/frame/TLPropertyPage.h"

#include <functional>
#include <map>
#include <vector>

class LabelPageControls;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class LabelPageForm : public TLPropertyPage {
    Q_OBJECT
public:
    enum Kind { kEdit, kCheck, kList, kButton };
    struct Control {
        int id;
        Kind kind;
        // A click on a button or check box, a double click in a list.
        std::function<void()> action = {};
        // The text of the group box the control stands in; 0 for none.
        int group = 0;
    };

    // store: the model's transfer when the page is left (false keeps it);
    // close: its check when the sheet closes with OK or the extra button.
    LabelPageForm(TLPropertySheet* sheet, int dialogId, LabelPageControls& controls,
                  std::vector<Control> layout, std::function<bool()> store, std::function<bool()> close,
                  int helpTopic);

    bool StoreData() override;
    bool CanClose() override;
    void ShowHelp() override;

    // The model's values into the widgets (after an action changed them).
    void ShowValues();
    // The widgets' values into the model.
    void ReadValues();

    QLineEdit* Edit(int id) const;
    QCheckBox* Check(int id) const;
    QListWidget* List(int id) const;
    QPushButton* Button(int id) const;

protected:
    void SetupPage() override;

private:
    LabelPageControls& controls_;
    std::vector<Control> layout_;
    std::function<bool()> store_;
    std::function<bool()> close_;
    int helpTopic_;
    std::map<int, QWidget*> widgets_;
};
