/*
 * Builds a page's widgets once in SetupPage from the Control list and keeps them by id.
 * Consecutive controls with the same group number share one form, boxed when the group is nonzero.
 * ShowValues and ReadValues copy values between the widgets and LabelPageControls. Every action
 * runs between a ReadValues and a ShowValues, so the model sees the current input and the widgets
 * then show its result. StoreData and CanClose read the values before calling the optional store
 * and close callbacks; a missing callback counts as success.
 */
#include "app/frame/LabelPageForm.h"

#include "app/frame/DialogControls.h"
#include "app/frame/Pr2AppWindow.h"
#include "app/frame/QtText.h"
#include "reports/LabelPageControls.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

LabelPageForm::LabelPageForm(TLPropertySheet* sheet, int dialogId, LabelPageControls& controls,
                             std::vector<Control> layout, std::function<bool()> store,
                             std::function<bool()> close, int helpTopic)
    : TLPropertyPage(sheet, dialogId, CStringW()), controls_(controls), layout_(std::move(layout)),
      store_(std::move(store)), close_(std::move(close)), helpTopic_(helpTopic) {}

void LabelPageForm::SetupPage() {
    auto* page = new QVBoxLayout(this);
    QFormLayout* form = nullptr;
    int group = 0;
    QWidget* previous = nullptr;
    for (const Control& c : layout_) {
        // Controls of one group share its box, which also tells assistive
        // tools which of two alike captions (the page's or the label's
        // margins) a control belongs to.
        if (!form || c.group != group) {
            group = c.group;
            form = new QFormLayout;
            if (group) {
                auto* box = new QGroupBox(Text(group), this);
                box->setLayout(form);
                page->addWidget(box);
            } else {
                page->addLayout(form);
            }
        }
        QWidget* widget = nullptr;
        switch (c.kind) {
        case kEdit: {
            auto* edit = new QLineEdit(this);
            const QString caption = Text(c.id);
            form->addRow(caption, edit);
            // An edit without a caption of its own (the smallest size) goes on
            // the words of the box before it.
            const auto* box = qobject_cast<QCheckBox*>(previous);
            // previous is the widget made just before this one; only a check box there lends its
            // text.
            if (caption.isEmpty() && box) edit->setAccessibleName(QtText::WithoutMnemonics(box->text()));
            widget = edit;
            break;
        }
        case kCheck: {
            auto* box = new QCheckBox(Text(c.id), this);
            if (c.action)
                connect(box, &QCheckBox::clicked, this, [this, action = c.action] {
                    ReadValues();
                    action();
                    ShowValues();
                });
            form->addRow(box);
            widget = box;
            break;
        }
        case kList: {
            auto* list = new QListWidget(this);
            if (c.action)
                connect(list, &QListWidget::itemDoubleClicked, this, [this, action = c.action] {
                    ReadValues();
                    action();
                    ShowValues();
                });
            // The list's caption stands above it and names it.
            const QString caption = Text(c.id);
            // A list without a caption gets no label row, only the list itself.
            if (!caption.isEmpty()) form->addRow(DialogControls::MakeLabel(this, caption, list));
            form->addRow(list);
            widget = list;
            break;
        }
        case kButton: {
            auto* button = new QPushButton(Text(c.id), this);
            connect(button, &QPushButton::clicked, this, [this, action = c.action] {
                ReadValues();
                if (action) action();
                ShowValues();
            });
            form->addRow(button);
            widget = button;
            break;
        }
        }
        // widgets_ keeps one widget per id, the last one made, so ids in the list are expected to
        // be distinct.
        widget->setObjectName(QString::number(c.id));
        widgets_[c.id] = widget;
        previous = widget;
    }
    ShowValues();
}

void LabelPageForm::ShowValues() {
    for (const Control& c : layout_) {
        // Before SetupPage has run, operator[] adds a null entry for each id, so nothing is shown.
        QWidget* widget = widgets_[c.id];
        if (!widget) continue;
        widget->setEnabled(controls_.IsEnabled(c.id));
        if (c.kind == kEdit) {
            static_cast<QLineEdit*>(widget)->setText(QtText::ToQString(controls_.GetText(c.id)));
        } else if (c.kind == kCheck) {
            static_cast<QCheckBox*>(widget)->setChecked(controls_.IsChecked(c.id));
        } else if (c.kind == kList) {
            auto* list = static_cast<QListWidget*>(widget);
            const QSignalBlocker quiet(list);
            list->clear();
            for (const CStringW& line : controls_.GetLines(c.id))
                list->addItem(QtText::ToQString(line));
            const int selected = controls_.GetSelection(c.id);
            // A negative selection leaves no current row. The refill above runs with signals
            // blocked, so it emits no selection signals.
            list->setCurrentRow(selected);
            if (selected >= 0) list->scrollToItem(list->item(selected));
        }
    }
}

void LabelPageForm::ReadValues() {
    for (const Control& c : layout_) {
        QWidget* widget = widgets_[c.id];
        if (!widget) continue;
        if (c.kind == kEdit)
            controls_.SetText(c.id, QtText::FromQString(static_cast<QLineEdit*>(widget)->text()));
        else if (c.kind == kCheck)
            controls_.SetChecked(c.id, static_cast<QCheckBox*>(widget)->isChecked());
        else if (c.kind == kList)
            controls_.Select(c.id, static_cast<QListWidget*>(widget)->currentRow());
    }
}

bool LabelPageForm::StoreData() {
    // A page that was never built has no widgets to read, so it passes unchecked.
    if (!IsBuilt()) return true;
    ReadValues();
    return !store_ || store_();
}

bool LabelPageForm::CanClose() {
    ReadValues();
    return !close_ || close_();
}

void LabelPageForm::ShowHelp() {
    if (Pr2AppWindow* window = GetAppWindow()) window->OpenHelpTopic(helpTopic_, 0);
}

// The accessors return null for an unknown id or for a widget of another kind.
QLineEdit* LabelPageForm::Edit(int id) const {
    const auto it = widgets_.find(id);
    return it == widgets_.end() ? nullptr : qobject_cast<QLineEdit*>(it->second);
}

QCheckBox* LabelPageForm::Check(int id) const {
    const auto it = widgets_.find(id);
    return it == widgets_.end() ? nullptr : qobject_cast<QCheckBox*>(it->second);
}

QListWidget* LabelPageForm::List(int id) const {
    const auto it = widgets_.find(id);
    return it == widgets_.end() ? nullptr : qobject_cast<QListWidget*>(it->second);
}

QPushButton* LabelPageForm::Button(int id) const {
    const auto it = widgets_.find(id);
    return it == widgets_.end() ? nullptr : qobject_cast<QPushButton*>(it->second);
}
