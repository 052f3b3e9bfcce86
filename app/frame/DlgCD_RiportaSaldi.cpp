/*
 * Shows the carry-forward choices of a DlgCD_RiportaSaldiModel as a grid of check boxes and an
 * allocation group, which holds a total and kLines account and amount lines. SetupWindow draws the
 * model, and ReadControls copies every box, account and amount back. Toggling Balance Sheet or
 * Profit and Loss reads the controls, lets the model recompute allocationEnabled and then enables
 * or disables the whole allocation group. OK asks the model to check the amounts. A refusal shows
 * its message and focuses the refused amount; otherwise the dialog closes and GetParams returns
 * the record.
 */
#include "app/frame/DlgCD_RiportaSaldi.h"

#include "app/frame/QtText.h"
#include "app/frame/TLComboBox.h"
#include "app/frame/TLEdit.h"
#include "app/frame/TLStatic.h"
#include "core/LangString.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using Model = DlgCD_RiportaSaldiModel;

DlgCD_RiportaSaldi::DlgCD_RiportaSaldi(QWidget* parent, ContDoppia& owner,
                                       const DlgCD_RiportaSaldi_Parametri& record, const CStringW& total)
    : OrvDialogWindow(parent, Model::kDialogId), model_(owner, record, total),
      allocation_(new QGroupBox(Text(Model::kGroupAllocation), this)),
      total_(new TLStatic(allocation_, Model::kControlTotal)) {
    helpTopic = Model::kHelpTopic;
    auto* carry = new QGroupBox(Text(Model::kGroupCarry), this);
    Number(carry, Model::kGroupCarry);
    auto* carryBoxes = new QGridLayout(carry);
    for (int i = 0; i < Model::kBoxCount; ++i) {
        boxes_[size_t(i)] = new QCheckBox(Text(Model::kBoxIds[i]), carry);
        Number(boxes_[size_t(i)], Model::kBoxIds[i]);
        // Accounts on the left, cost centres on the right.
        carryBoxes->addWidget(boxes_[size_t(i)], i % 3, i / 3);
    }
    // Only these two boxes are wired to a handler; the others reach the model only through
    // ReadControls.
    for (Model::Box box : {Model::kBalanceSheet, Model::kProfitAndLoss})
        connect(boxes_[box], &QCheckBox::toggled, this, [this] {
            ReadControls();
            model_.BoxChanged();
            EnableAllocation();
        });

    Number(allocation_, Model::kGroupAllocation);
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* lines = new QGridLayout(allocation_);
    auto label = [this](int id) {
        auto* text = new TLStatic(allocation_, id);
        text->SetText(QtText::FromQString(Text(id)));
        return text;
    };
    lines->addWidget(label(Model::kLabelTotal), 0, 0);
    lines->addWidget(total_, 0, 1);
    lines->addWidget(label(Model::kLabelAccounts), 1, 0);
    lines->addWidget(label(Model::kLabelAmounts), 1, 1);
    // Line i uses control ids kFirstAccountCombo + i and kFirstAmountEdit + i, so each range must
    // stay consecutive.
    for (int i = 0; i < kLines; ++i) {
        accounts_[size_t(i)] = new TLComboBox(allocation_, Model::kFirstAccountCombo + i, true);
        amounts_[size_t(i)] = new TLEdit(allocation_, Model::kFirstAmountEdit + i);
        amounts_[size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const QString line = QString::number(i + 1);
        // Lines are named from 1 while the arrays count from 0: index 1 gets "@1" replaced by "2".
        accounts_[size_t(i)]->setAccessibleName(Text(kTextLineAccount).replace(QStringLiteral("@1"), line));
        amounts_[size_t(i)]->setAccessibleName(Text(kTextLineAmount).replace(QStringLiteral("@1"), line));
        lines->addWidget(accounts_[size_t(i)], 2 + i, 0);
        lines->addWidget(amounts_[size_t(i)], 2 + i, 1);
    }
    lines->setColumnStretch(0, 2);
    lines->setColumnStretch(1, 1);

    auto* body = new QVBoxLayout;
    body->addWidget(carry);
    body->addWidget(allocation_);
    QPushButton* ok = MakeButton(kIdOk);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { CmOk(); });
    LayOutWithButtonColumn(body, ok);
}

void DlgCD_RiportaSaldi::SetupWindow() {
    total_->SetText(model_.totalText);
    for (int i = 0; i < Model::kBoxCount; ++i) {
        // Blocked so that drawing the model does not run the toggle handler, which would read
        // half-drawn controls back into the model; EnableAllocation below applies the state once.
        const QSignalBlocker blocker(boxes_[size_t(i)]);
        boxes_[size_t(i)]->setChecked(model_.boxes[size_t(i)]);
    }
    for (int i = 0; i < kLines; ++i) {
        TLComboBox* combo = accounts_[size_t(i)];
        combo->clear();
        for (const CStringW& line : model_.accountLines)
            combo->AddString(line);
        // The stored code selects its line; a code not listed stays as typed.
        const CStringW& code = model_.accounts[size_t(i)];
        int found = -1;
        // Combo rows and accountCodes share indices, so a match at j selects row j.
        for (size_t j = 0; j < model_.accountCodes.size() && found < 0; ++j)
            if (model_.accountCodes[j] == code) found = int(j);
        if (found >= 0)
            combo->SetCurSel(found);
        else
            combo->setEditText(QtText::ToQString(code));
        amounts_[size_t(i)]->SetText(model_.amounts[size_t(i)]);
    }
    EnableAllocation();
}

void DlgCD_RiportaSaldi::ReadControls() {
    for (int i = 0; i < Model::kBoxCount; ++i)
        model_.boxes[size_t(i)] = boxes_[size_t(i)]->isChecked();
    for (int i = 0; i < kLines; ++i) {
        const TLComboBox* combo = accounts_[size_t(i)];
        const int chosen = combo->GetCurSel();
        // Example: selection 3 stores accountCodes[3]. No selection (-1), or an index past the
        // codes, keeps the combo's text as typed.
        model_.accounts[size_t(i)] = chosen >= 0 && size_t(chosen) < model_.accountCodes.size()
                                         ? model_.accountCodes[size_t(chosen)]
                                         : combo->GetWindowText();
        model_.amounts[size_t(i)] = amounts_[size_t(i)]->GetText();
    }
}

void DlgCD_RiportaSaldi::CmOk() {
    ReadControls();
    if (!model_.ReadControls()) {
        // An amount a cell would refuse keeps the dialog open on its field.
        MessageBox(model_.refusal, LoadLangString(kProductNameText));
        // refusedLine picks which amount edit gets the focus and selection.
        TLEdit* refused = amounts_[size_t(model_.refusedLine)];
        refused->setFocus();
        refused->selectAll();
        return;
    }
    done(kIdOk);
}

void DlgCD_RiportaSaldi::EnableAllocation() {
    allocation_->setEnabled(model_.allocationEnabled);
}
