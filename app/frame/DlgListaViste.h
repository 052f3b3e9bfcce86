#pragma once
// The View Manager (4058): the views of a table with their names, XML names
// and visibility; views are added, deleted and made current. A thin form
// over its model. The name edits apply when edit 27 loses the focus and
// before OK closes. "Page format" sets up the selected view's page.

#include "app/frame/OrvDialogWindow.h"
#include "grid/DlgListaVisteModel.h"

class QCheckBox;
class TLEdit;
class TLListBox;

class DlgListaViste : public OrvDialogWindow {
    Q_OBJECT
public:
    static constexpr int kDialogId = 4058;
    static constexpr int kHelpTopic = 2240;
    static constexpr int kControlList = 20;
    static constexpr int kControlAdd = 21;
    static constexpr int kControlDelete = 22;
    static constexpr int kControlPageFormat = 24;
    static constexpr int kControlSelectView = 25;
    static constexpr int kControlVisible = 26;
    static constexpr int kControlName = 27;
    static constexpr int kControlXmlName = 28;
    static constexpr int kControlSystem = 29;
    static constexpr int kControlTableName = 30;
    static constexpr int kControlTableXmlName = 31;

    DlgListaViste(QWidget* parent, const CStringW& tableName, const CStringW& tableXmlName,
                  const TipoVisteList& views);

    const TipoVisteList& GetViews() const { return model_.GetViews(); }

protected:
    void SetupWindow() override;

private:
    void FillViewList();
    void ShowSelected();
    void ReadEdits();

    DlgListaVisteModel model_;
    TLListBox* list_;
    TLEdit* name_;
    TLEdit* xmlName_;
    QCheckBox* visible_;
    QCheckBox* system_;
};
