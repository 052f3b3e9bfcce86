#include "app/frame/DlgAvvisaMessaggi.h"

#include "app/frame/QtText.h"
#include "services/MsgMgr.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DlgAvvisaMessaggi::DlgAvvisaMessaggi(QWidget* parent, const MessageRecord& record)
    : OrvDialogWindow(parent, kDialogId), record_(record), message_(new QLabel(this)),
      signal_(new QCheckBox(Text(kControlSignal), this)), ok_(MakeButton(kControlOk)),
      dontWarn_(MakeButton(kControlDontWarn)), help_(MakeButton(kControlHelp)),
      cancel_(MakeButton(kControlCancel)) {
    helpTopic = record_.helpId != 0 ? record_.helpId : kDefaultHelpTopic;
    Number(message_, 30);
    Number(signal_, kControlSignal);
    // The line keeps the subject on a line of its own with CR LF; a label breaks lines at LF.
    const MsgMgr* manager = GetMsgMgr();
    QString line =
        QtText::ToQString(record_.FormatLine(true, manager ? manager->GetTargetResolver() : nullptr));
    line.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    message_->setText(line);
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    message_->setTextFormat(Qt::PlainText);
    // Cancel exists for Esc only; "?" shows only with a help file to open.
    cancel_->hide();
    help_->hide();
    ok_->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok_);
    buttons->addWidget(dontWarn_);
    buttons->addWidget(help_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message_);
    layout->addLayout(buttons);
    layout->addWidget(signal_);

    connect(ok_, &QPushButton::clicked, this, [this] {
        acousticSignal = signal_->isChecked();
        done(kResultOk);
    });
    connect(dontWarn_, &QPushButton::clicked, this, [this] {
        acousticSignal = signal_->isChecked();
        done(kResultDontWarn);
    });
}

int DlgAvvisaMessaggi::Run() {
    signal_->setChecked(acousticSignal);
    help_->setVisible(HasHelp());
    return exec();
}

QPushButton* DlgAvvisaMessaggi::Button(int controlId) const {
    switch (controlId) {
    case kControlOk:
        return ok_;
    case kControlCancel:
        return cancel_;
    case kControlHelp:
        return help_;
    case kControlDontWarn:
        return dontWarn_;
    default:
        return nullptr;
    }
}
