/*
 * Edits the print request held in the public fields: SetupWindow copies them into the controls,
 * and Print or Preview run Finish, which reads them back with ReadControls, records the preview
 * choice and closes with kIdOk. Numbers pass through ReadHeld, which clamps to a range instead of
 * refusing input. The printer line and the enabled state of Preview and both set-up buttons come
 * from RefreshPrinter, run at setup and again after the printer set-up callback.
 */
#include "app/frame/DlgStampaVai.h"

#include "app/frame/QtText.h"
#include "app/frame/TLEdit.h"
#include "document/DocumentHost.h"
#include "services/ProgramSettings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The leading number of a text held to [low, high]; numbers past the int
// range are held like any other out-of-range value.
int ReadHeld(const CStringW& text, int low, int high) {
    const double value = text.ToDouble();
    if (std::isnan(value)) return low;
    // Clamping in double before the int conversion keeps huge values in range. Example with [30,
    // 300]: "150.7" gives 150, "1e12" gives 300, "10" gives 30.
    return int(std::clamp(std::trunc(value), double(low), double(high)));
}

} // namespace

DlgStampaVai::DlgStampaVai(QWidget* parent, ProgramSettings* settings)
    : OrvDialogWindow(parent, kDialogId),
      settings_(settings ? settings : GetDocumentHost().GetProgramSettings()), printer_(new QLabel(this)),
      from_(new TLEdit(this, kControlFrom)), to_(new TLEdit(this, kControlTo)),
      numbering_(new TLEdit(this, kControlNumbering)), copies_(new TLEdit(this, kControlCopies)),
      zoom_(new TLEdit(this, kControlZoom)), shrink_(new QCheckBox(Text(kControlShrink), this)),
      selectedRows_(new QCheckBox(Text(kControlSelectedRows), this)),
      blackWhite_(new QCheckBox(Text(kControlBlackWhite), this)),
      pageSetupButton_(MakeButton(kControlPageSetup)), printerSetupButton_(MakeButton(kControlPrinterSetup)) {
    helpTopic = kHelpTopic;
    // settings_ can still be null, so each use is checked; the creator may override allBlackWhite
    // before the dialog is shown.
    if (settings_) allBlackWhite = settings_->PrintAllBW;
    Number(printer_, kControlPrinter);
    printer_->setTextFormat(Qt::PlainText);
    Number(shrink_, kControlShrink);
    Number(selectedRows_, kControlSelectedRows);
    Number(blackWhite_, kControlBlackWhite);
    // The template's text of the numbering edit.
    numbering_->setText(QStringLiteral("1"));

    QPushButton* print = MakeButton(kIdOk);
    print->setDefault(true);
    // Print and Preview both close with kIdOk; only preview tells them apart.
    connect(print, &QPushButton::clicked, this, [this] { Finish(false); });
    QPushButton* previewButton = MakeButton(kControlPreview);
    previewButton_ = previewButton;
    connect(previewButton, &QPushButton::clicked, this, [this] { Finish(true); });
    connect(pageSetupButton_, &QPushButton::clicked, this, [this] {
        if (pageSetup_) pageSetup_();
    });
    connect(printerSetupButton_, &QPushButton::clicked, this, [this] {
        if (!printerSetup_) return;
        printerSetup_();
        // The printer set-up may change the printer, so the description is read again.
        RefreshPrinter();
    });

    auto* fields = new QGridLayout;
    int row = 0;
    for (TLEdit* edit : {from_, to_, numbering_, copies_, zoom_}) {
        // The label's number is read back from the edit's object name.
        fields->addWidget(MakeLabel(edit->objectName().toInt(), edit), row, 0);
        fields->addWidget(edit, row, 1);
        ++row;
    }
    fields->addWidget(shrink_, row++, 0, 1, 2);
    fields->addWidget(selectedRows_, row++, 0, 1, 2);
    fields->addWidget(blackWhite_, row++, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {print, previewButton, pageSetupButton_, printerSetupButton_})
        buttons->addWidget(button);
    buttons->addWidget(MakeButton(kIdCancel));
    buttons->addWidget(MakeButton(kIdHelp));
    buttons->addStretch();
    auto* body = new QHBoxLayout;
    body->addLayout(fields, 1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(printer_);
    layout->addLayout(body);
}

void DlgStampaVai::SetupWindow() {
    selectedRows_->setChecked(selectedRowsOnly);
    blackWhite_->setChecked(allBlackWhite);
    copies_->setText(QString::number(copies));
    shrink_->setChecked(zoom < 0);
    // Zoom 0 is the view's own: an empty edit, read back as 0.
    zoom_->setText(zoom == 0 ? QString() : QString::number(zoom < 0 ? -qint64(zoom) : qint64(zoom)));
    RefreshPrinter();
}

void DlgStampaVai::RefreshPrinter() {
    const CStringW description = describe_ ? describe_() : CStringW();
    printer_->setText(description.HasText() ? QtText::ToQString(description) : QStringLiteral(" "));
    pageSetupButton_->setEnabled(bool(pageSetup_));
    printerSetupButton_->setEnabled(bool(printerSetup_));
    // previewAvailable is read here, so it must be set before the dialog is set up.
    previewButton_->setEnabled(previewAvailable);
}

void DlgStampaVai::ReadControls() {
    // The largest int, the upper bound of every page and copy count.
    constexpr int kMax = 2147483647;
    selectedRowsOnly = selectedRows_->isChecked();
    allBlackWhite = blackWhite_->isChecked();
    firstPage = ReadHeld(from_->GetText(), 1, kMax);
    lastPage = ReadHeld(to_->GetText(), 0, kMax);
    // A "to" of 0, or a negative one held to 0, means no last page.
    if (lastPage == 0) lastPage = kLastPageUnbounded;
    firstPageNumber = ReadHeld(numbering_->GetText(), 1, kMax);
    copies = ReadHeld(copies_->GetText(), 1, kMax);
    const CStringW zoomText = zoom_->GetText();
    // An empty edit gives 0, the view's own; a number is held to 30..300. Example: "500" with
    // shrink checked gives -300, while an empty edit stays 0 even with shrink checked.
    zoom = zoomText.HasText() ? ReadHeld(zoomText, kMinZoom, kMaxZoom) : 0;
    if (shrink_->isChecked()) zoom = -zoom;
}

void DlgStampaVai::Finish(bool toPreview) {
    ReadControls();
    // Kept at once, also when the printing itself fails later.
    if (settings_) settings_->PrintAllBW = allBlackWhite;
    // Read by the creator to choose between printing and the preview.
    preview = toPreview;
    done(kIdOk);
}
