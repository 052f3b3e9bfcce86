#pragma once
// The field set-up dialog (4061): the fields of a view in display order with
// buttons to reorder them, edit their display and data, add and delete
// fields, and set up the view's page. A thin form over its model.

#include "app/frame/OrvDialogWindow.h"
#include "grid/DlgListaCampiModel.h"

class TLListBox;

class DlgListaCampi : public OrvDialogWindow {
    Q_OBJECT
public:
    static constexpr int kDialogId = 4061;
    static constexpr int kHelpTopic = 2235;
    static constexpr int kControlList = 10;
    static constexpr int kControlMoveUp = 11;
    static constexpr int kControlMoveDown = 12;
    static constexpr int kControlEditData = 13;
    static constexpr int kControlAddField = 14;
    static constexpr int kControlDeleteField = 15;
    static constexpr int kControlEditAttributes = 16;
    static constexpr int kControlPageFormat = 17;
    static constexpr int kViewText = 3267;

    DlgListaCampi(QWidget* parent, const ColonnaList& view, int initialLine, bool fixedStructure);

    const ColonnaList& GetWorkingView() const { return model_.GetWorkingView(); }
    // The nested dialogs; by default the column display and field data forms.
    void SetDisplayEditor(DlgListaCampiModel::DisplayEditor edit) { displayEditor_ = std::move(edit); }
    void SetDataEditor(DlgListaCampiModel::DataEditor edit) { dataEditor_ = std::move(edit); }

protected:
    void SetupWindow() override;

private:
    // Runs an action on the line selected now, then shows the list again.
    void Act(const std::function<void()>& action);
    void FillFieldList();

    DlgListaCampiModel model_;
    TLListBox* list_;
    DlgListaCampiModel::DisplayEditor displayEditor_;
    DlgListaCampiModel::DataEditor dataEditor_;
};
