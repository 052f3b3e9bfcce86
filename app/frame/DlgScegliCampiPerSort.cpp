/*
 * Builds one group box per sort key, each with a field combo, ascending and descending radio
 * buttons and a number box, and passes every user action to the model, then redraws all controls
 * from it with ShowModel. The controls keep no state of their own between actions: ShowModel
 * overwrites every selection, check and enabled flag, so whatever the model adjusts in response
 * shows at once. SetupWindow fills the combos from the model's entries; CmOk closes only when the
 * model stores.
 */
#include "app/frame/DlgScegliCampiPerSort.h"

#include "app/frame/TLComboBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

DlgScegliCampiPerSort::DlgScegliCampiPerSort(QWidget* parent, const ColonnaList& columns,
                                             const StruCampiChiaviSort& request)
    : OrvDialogWindow(parent, kDialogId), model_(columns, request),
      selectedOnly_(new QCheckBox(Text(kControlSelectedOnly), this)) {
    helpTopic = kHelpTopic;
    Number(selectedOnly_, kControlSelectedOnly);
    auto* keys = new QVBoxLayout;
    // Control numbers run per key: key 1 uses combo 15, ascending 18, descending 21, number 26 and
    // group 102.
    for (int key = 0; key < DlgScegliCampiPerSortModel::kKeys; ++key) {
        auto* group = new QGroupBox(Text(kControlFirstGroup + key), this);
        Number(group, kControlFirstGroup + key);
        fields_[key] = new TLComboBox(group, kControlFirstCombo + key, false);
        ascending_[key] = new QRadioButton(Text(kControlFirstAscending + key), group);
        descending_[key] = new QRadioButton(Text(kControlFirstDescending + key), group);
        number_[key] = new QCheckBox(Text(kControlFirstNumber + key), group);
        Number(ascending_[key], kControlFirstAscending + key);
        Number(descending_[key], kControlFirstDescending + key);
        Number(number_[key], kControlFirstNumber + key);
        // A real pair of choices, for the keyboard and for assistive tools;
        // what is chosen still comes from the model (ShowModel).
        auto* direction = new QButtonGroup(group);
        direction->setExclusive(true);
        direction->addButton(ascending_[key]);
        direction->addButton(descending_[key]);
        auto* row = new QHBoxLayout(group);
        row->addWidget(fields_[key], 1);
        row->addWidget(ascending_[key]);
        row->addWidget(descending_[key]);
        row->addWidget(number_[key]);
        keys->addWidget(group);

        // activated is emitted only for a user's choice, so SetCurSel in ShowModel does not loop
        // back here.
        connect(fields_[key], qOverload<int>(&QComboBox::activated), this, [this, key](int entry) {
            model_.SetEntry(key, entry);
            ShowModel();
        });
        // clicked rather than toggled: toggled would also fire when ShowModel calls setChecked.
        connect(ascending_[key], &QRadioButton::clicked, this, [this, key] {
            model_.SetAscending(key, true);
            ShowModel();
        });
        connect(descending_[key], &QRadioButton::clicked, this, [this, key] {
            model_.SetAscending(key, false);
            ShowModel();
        });
        connect(number_[key], &QCheckBox::clicked, this, [this, key](bool on) {
            model_.SetNumber(key, on);
            ShowModel();
        });
    }
    // Same pattern as the keys: the model decides, ShowModel redraws.
    connect(selectedOnly_, &QCheckBox::clicked, this, [this](bool on) {
        model_.SetSelectedOnly(on);
        ShowModel();
    });
    keys->addWidget(selectedOnly_);

    QPushButton* ok = MakeButton(kIdOk);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { CmOk(); });
    LayOutWithButtonColumn(keys, ok);
}

void DlgScegliCampiPerSort::SetupWindow() {
    // Every combo offers the same entries, refilled from the model each time the window is set up.
    for (TLComboBox* combo : fields_) {
        combo->clear();
        for (int entry = 0; entry < model_.GetEntryCount(); ++entry)
            combo->AddString(model_.GetEntryText(entry));
    }
    // Selects the model's entries only after the combos are filled.
    ShowModel();
}

void DlgScegliCampiPerSort::ShowModel() {
    for (int key = 0; key < DlgScegliCampiPerSortModel::kKeys; ++key) {
        fields_[key]->SetCurSel(model_.GetEntry(key));
        ascending_[key]->setChecked(model_.IsAscending(key));
        // In an exclusive group, setChecked(false) on the checked button is ignored, so the result
        // rests on whichever of the two lines passes true, which unchecks its partner.
        descending_[key]->setChecked(!model_.IsAscending(key));
        number_[key]->setChecked(model_.GetNumber(key));
        // The number box follows the model's enabling, per key.
        number_[key]->setEnabled(model_.IsNumberEnabled(key));
    }
    selectedOnly_->setChecked(model_.GetSelectedOnly());
    selectedOnly_->setEnabled(model_.IsSelectedOnlyEnabled());
}

void DlgScegliCampiPerSort::CmOk() {
    // Without a first key OK does nothing and the dialog stays.
    if (model_.Store()) done(kIdOk);
}
