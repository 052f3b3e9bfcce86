/*
 * Edits a ProspettoItems model through a combo of report-file paths, a grouping-column combo and
 * four option boxes. Every button runs the same cycle: ReadControls copies the controls into the
 * model, the model's handler runs, and ShowModel rebuilds every control from the model. The report
 * path is the one value sent to the model as it is typed. shownIndex_ guards that path so that
 * switching items does not write one item's path into the model as another's. OK closes the dialog
 * only when the model's Calculate accepts.
 */
#include "app/frame/DlgCD_Prospetto.h"

#include "accounting/ProspettoItems.h"
#include "app/frame/QtText.h"
#include "app/frame/TLComboBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

DlgCD_Prospetto::DlgCD_Prospetto(QWidget* parent, ProspettoItems& model)
    : OrvDialogWindow(parent, kDialogId), model_(model),
      reportFile_(new TLComboBox(this, kControlReportFile, true)),
      groupingColumn_(new TLComboBox(this, kControlGroupingColumn, false)) {
    helpTopic = kHelpTopic;
    auto* options = new QGroupBox(Text(kGroupOptions), this);
    Number(options, kGroupOptions);
    auto makeBox = [this, options](int id) {
        auto* box = new QCheckBox(Text(id), options);
        Number(box, id);
        return box;
    };
    noTransactions_ = makeBox(kControlNoTransactions);
    zeroBalance_ = makeBox(kControlZeroBalance);
    totalsOnly_ = makeBox(kControlTotalsOnly);
    signalMissing_ = makeBox(kControlSignalMissing);
    auto* boxes = new QVBoxLayout(options);
    for (QCheckBox* box : {noTransactions_, zeroBalance_, totalsOnly_, signalMissing_})
        boxes->addWidget(box);

    QPushButton* browse = MakeButton(kControlBrowse);
    QPushButton* add = MakeButton(kControlAddItem);
    QPushButton* remove = MakeButton(kControlRemoveItem);
    auto* body = new QGridLayout;
    body->addWidget(MakeLabel(kLabelReportFile, reportFile_), 0, 0, 1, 2);
    body->addWidget(reportFile_, 1, 0);
    body->addWidget(browse, 1, 1);
    body->addWidget(MakeLabel(kLabelGroupingColumn, groupingColumn_), 2, 0, 1, 2);
    body->addWidget(groupingColumn_, 3, 0, 1, 2);
    body->addWidget(options, 4, 0, 1, 2);
    auto* items = new QHBoxLayout;
    items->addWidget(add);
    items->addWidget(remove);
    items->addStretch(1);
    body->addLayout(items, 5, 0, 1, 2);

    // Wraps a model handler so the controls are read before it and shown after it; without the
    // read, ShowModel would overwrite unsaved box and grouping changes with the model's old
    // values.
    auto press = [this](auto handler) {
        return [this, handler] {
            ReadControls();
            handler();
            ShowModel();
        };
    };
    connect(add, &QPushButton::clicked, this, press([this] { model_.AddItem(); }));
    connect(remove, &QPushButton::clicked, this, press([this] { model_.RemoveItem(); }));
    connect(browse, &QPushButton::clicked, this, press([this] { model_.Browse(); }));
    // The path goes to the model as it changes, typed or set by assistive
    // software; but choosing another item puts that item's path into the edit
    // field before the choice is reported, and that is no new path for the
    // item shown so far. The combo's index has moved by then, which tells it.
    connect(reportFile_->lineEdit(), &QLineEdit::textChanged, this, [this](const QString& text) {
        // Example: with item 0 shown, choosing item 2 moves currentIndex to 2 and then puts item
        // 2's path into the edit. That one change only records 2 as shown and is not stored into
        // reportFileText.
        if (reportFile_->currentIndex() != shownIndex_) {
            shownIndex_ = reportFile_->currentIndex();
            return;
        }
        model_.reportFileText = QtText::FromQString(text);
    });
    // activated comes only from a user's choice, so the SetCurSel in ShowModel does not re-enter
    // here.
    connect(reportFile_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        ReadControls();
        model_.SelectItem(index);
        ShowModel();
    });

    QPushButton* ok = MakeButton(kIdOk);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        ReadControls();
        if (model_.Calculate()) done(kIdOk);
    });
    LayOutWithButtonColumn(body, ok);
}

void DlgCD_Prospetto::SetupWindow() {
    // The grouping list is filled only here; ShowModel then selects in it by exact text.
    groupingColumn_->clear();
    for (const ProspettoItems::GroupingChoice& choice : model_.groupingChoices)
        groupingColumn_->AddString(choice.name);
    ShowModel();
}

void DlgCD_Prospetto::ReadControls() {
    model_.groupingText = groupingColumn_->GetText();
    model_.includeZeroBalance = zeroBalance_->isChecked();
    model_.includeNoTransactions = noTransactions_->isChecked();
    model_.groupTotalsOnly = totalsOnly_->isChecked();
    model_.signalMissingGrouping = signalMissing_->isChecked();
}

void DlgCD_Prospetto::ShowModel() {
    // Both the combo and its line edit are blocked, so clearing, refilling and setting the edit
    // text never reach the textChanged handler partway through the rebuild.
    const QSignalBlocker blocker(reportFile_);
    const QSignalBlocker quietEdit(reportFile_->lineEdit());
    reportFile_->clear();
    for (const ProspettoItems::Item& item : model_.items)
        reportFile_->AddString(item.reportFile);
    reportFile_->SetCurSel(model_.selectedItem);
    reportFile_->setEditText(QtText::ToQString(model_.reportFileText));
    groupingColumn_->SetCurSel(groupingColumn_->FindStringExact(model_.groupingText, -1));
    zeroBalance_->setChecked(model_.includeZeroBalance);
    noTransactions_->setChecked(model_.includeNoTransactions);
    totalsOnly_->setChecked(model_.groupTotalsOnly);
    signalMissing_->setChecked(model_.signalMissingGrouping);
    // Records the item the edit now shows, so the textChanged guard compares against what was just
    // drawn.
    shownIndex_ = reportFile_->currentIndex();
}
