/*
 * Edits a view's print setup through a DlgDefTabStampaModel: seven text edits, the include boxes,
 * shrink and landscape. Edits maps each edit's index to the model string it shows. SetupWindow and
 * CmOk walk the same indices, so edits_[i] always pairs with Edits(i). CmOk copies every control
 * back into the model, calls Store and closes with kIdOk.
 */
#include "app/frame/DlgDefTabStampa.h"

#include "app/frame/QtText.h"
#include "app/frame/TLEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The control numbers in edit index order. Indices 0 and 1 are the headers, 2 to 5 the left,
// right, top and bottom margins, and 6 the zoom. This order must match Edits() and the loops
// below.
constexpr int kEditIds[] = {DlgDefTabStampa::kControlHeaderLeft, DlgDefTabStampa::kControlHeaderRight,
                            DlgDefTabStampa::kControlMarginLeft, DlgDefTabStampa::kControlMarginRight,
                            DlgDefTabStampa::kControlMarginTop,  DlgDefTabStampa::kControlMarginBottom,
                            DlgDefTabStampa::kControlZoom};

} // namespace

DlgDefTabStampa::DlgDefTabStampa(QWidget* parent, const ViewPrintSetup& setup, const CStringW& title)
    : OrvDialogWindow(parent, kDialogId), model_(setup, title),
      landscape_(new QCheckBox(Text(kControlLandscape), this)),
      shrink_(new QCheckBox(Text(kControlShrink), this)) {
    helpTopic = kHelpTopic;
    // The model builds the caption from the title the dialog already has.
    SetWindowCaption(model_.Caption(QtText::FromQString(windowTitle())));
    Number(landscape_, kControlLandscape);
    Number(shrink_, kControlShrink);
    for (int i = 0; i < kEditCount; ++i)
        edits_[i] = new TLEdit(this, kEditIds[i]);

    auto* headers = new QGridLayout;
    // Indices 0 and 1 are the two header edits, one row each.
    for (int i = 0; i < 2; ++i) {
        headers->addWidget(MakeLabel(kEditIds[i], edits_[i]), i, 0);
        headers->addWidget(edits_[i], i, 1);
    }
    auto* margins = new QGroupBox(Text(kControlMargins), this);
    Number(margins, kControlMargins);
    auto* marginGrid = new QGridLayout(margins);
    for (int i = 2; i < 6; ++i) {
        // The four margins sit in a two-by-two grid of label and edit pairs. i=2 (left) goes to
        // row 0, columns 0 and 1. i=3 (right) goes to row 0, columns 2 and 3. i=4 (top) and i=5
        // (bottom) take row 1 the same way.
        marginGrid->addWidget(MakeLabel(kEditIds[i], edits_[i]), (i - 2) / 2, (i - 2) % 2 * 2);
        marginGrid->addWidget(edits_[i], (i - 2) / 2, (i - 2) % 2 * 2 + 1);
    }
    auto* boxes = new QGridLayout;
    // The include boxes fill two columns in flag order. Flag 0 is at row 0 column 0, flag 1 at row
    // 0 column 1, flag 2 at row 1 column 0, and so on.
    for (int flag = 0; flag < ViewPrintSetup::kIncludeFlagCount; ++flag) {
        include_[flag] = new QCheckBox(Text(kIncludeControls[flag]), this);
        Number(include_[flag], kIncludeControls[flag]);
        boxes->addWidget(include_[flag], flag / 2, flag % 2);
    }
    auto* zoom = new QGridLayout;
    zoom->addWidget(MakeLabel(kControlZoom, edits_[6]), 0, 0);
    zoom->addWidget(edits_[6], 0, 1);
    // Both boxes span the label and edit columns under the zoom edit.
    zoom->addWidget(shrink_, 1, 0, 1, 2);
    zoom->addWidget(landscape_, 2, 0, 1, 2);

    auto* body = new QVBoxLayout;
    body->addLayout(headers);
    body->addWidget(margins);
    body->addLayout(boxes);
    body->addLayout(zoom);
    QPushButton* ok = MakeButton(kIdOk);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { CmOk(); });
    LayOutWithButtonColumn(body, ok);
}

// Returns the address of the model string for an edit index, so SetupWindow reads through it and
// CmOk writes through it. The index must be from 0 to kEditCount - 1; nothing checks it.
CStringW* DlgDefTabStampa::Edits(int index) {
    CStringW* texts[kEditCount] = {&model_.headerLeft,  &model_.headerRight, &model_.marginLeft,
                                   &model_.marginRight, &model_.marginTop,   &model_.marginBottom,
                                   &model_.zoom};
    return texts[index];
}

void DlgDefTabStampa::SetupWindow() {
    for (int i = 0; i < kEditCount; ++i)
        edits_[i]->SetText(*Edits(i));
    for (int flag = 0; flag < ViewPrintSetup::kIncludeFlagCount; ++flag)
        include_[flag]->setChecked(model_.include[flag]);
    shrink_->setChecked(model_.shrinkToPageWidth);
    landscape_->setChecked(model_.landscape);
}

void DlgDefTabStampa::CmOk() {
    // The texts are stored as typed; nothing here checks the margins or the zoom.
    for (int i = 0; i < kEditCount; ++i)
        *Edits(i) = edits_[i]->GetText();
    for (int flag = 0; flag < ViewPrintSetup::kIncludeFlagCount; ++flag)
        model_.include[flag] = include_[flag]->isChecked();
    model_.shrinkToPageWidth = shrink_->isChecked();
    model_.landscape = landscape_->isChecked();
    // Runs after every field is copied, so Store sees the final values.
    model_.Store();
    done(kIdOk);
}
