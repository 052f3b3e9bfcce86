/*
 * Shows the read-only details of a transaction lock as a form of selectable value statics, one per
 * field, plus a report button. The constructor only stores the request; SetupPage fills the model
 * from request_.lockInfo and builds the rows, so Field returns null until it has run. The report
 * button is enabled only when the request has an owner, and CmdReport hands that owner the lock
 * info.
 */
#include "app/frame/DlgBloccaRegistrazioni_Info.h"

#include "accounting/ContBase.h"
#include "accounting/TransactionLockRequest.h"
#include "app/frame/TLStatic.h"

#include <QFormLayout>
#include <QPushButton>

using Model = PP_BloccaRegistrazioni_Info;

DlgBloccaRegistrazioni_Info::DlgBloccaRegistrazioni_Info(TLPropertySheet* sheet,
                                                         const TransactionLockRequest& request)
    : TLPropertyPage(sheet, Model::kDialogId, CStringW()), request_(request) {}

void DlgBloccaRegistrazioni_Info::SetupPage() {
    // Setup must run before the loop below, which reads the model's texts.
    model_.Setup(request_.lockInfo);
    auto* layout = new QFormLayout(this);
    const struct {
        int id;
        // A reference into model_, read by SetText in the loop after Setup has filled it.
        const CStringW& text;
    } fields[] = {
        {Model::kValid, model_.validText},           {Model::kActiveDate, model_.activeDateText},
        {Model::kLastNumber, model_.lastNumberText}, {Model::kLastDate, model_.lastDateText},
        {Model::kLastAmount, model_.lastAmountText}, {Model::kLastProgressive, model_.lastProgressiveText},
    };
    for (const auto& field : fields) {
        auto* value = new TLStatic(this, field.id);
        // Field finds values by this name, so it must be the bare control id.
        value->setObjectName(QString::number(field.id));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->SetText(field.text);
        layout->addRow(Text(field.id), value);
    }
    report_ = new QPushButton(Text(Model::kReportButton), this);
    report_->setEnabled(request_.owner != nullptr);
    layout->addRow(report_);
    connect(report_, &QPushButton::clicked, this, [this] { CmdReport(); });
}

TLStatic* DlgBloccaRegistrazioni_Info::Field(int controlId) const {
    return findChild<TLStatic*>(QString::number(controlId));
}

void DlgBloccaRegistrazioni_Info::CmdReport() {
    if (request_.owner) request_.owner->ShowLockInfoReport(request_.lockInfo);
}
