#include "app/frame/DlgAvvisaMessaggi.h"

#include "app/frame/InputEventClock.h"
#include "app/frame/QtText.h"
#include "services/MsgMgr.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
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

void DlgAvvisaMessaggi::showEvent(QShowEvent* event) {
    OrvDialogWindow::showEvent(event);
    const InputEventClock* clock = InputEventClock::Current();
    const std::optional<unsigned long> now = clock ? clock->Now() : std::nullopt;
    keysFrom_ = now ? std::optional<unsigned long>(*now + kTypedAheadMs) : std::nullopt;
    // Installed again the filter is only moved to the front.
    if (keysFrom_) qApp->installEventFilter(this);
}

bool DlgAvvisaMessaggi::TypedAhead(const QEvent* event) const {
    const auto* key = static_cast<const QKeyEvent*>(event);
    unsigned long stamp = key->timestamp();
    // The shortcut check before a key press may come without the key's
    // stamp: it is judged by the present moment.
    if (stamp == 0 && event->type() == QEvent::ShortcutOverride)
        if (const InputEventClock* clock = InputEventClock::Current()) stamp = clock->Now().value_or(0);
    // Keys made by the program itself carry no stamp and are never typed ahead.
    return stamp != 0 && InputEventClock::IsBefore(stamp, *keysFrom_);
}

bool DlgAvvisaMessaggi::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (keysFrom_ &&
        (type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride)) {
        const auto* widget = qobject_cast<const QWidget*>(watched);
        if (widget && (widget == this || isAncestorOf(widget)) && TypedAhead(event)) {
            // Taken and dropped: an accepted shortcut check keeps a mnemonic
            // from pressing its button as well.
            event->accept();
            return true;
        }
    }
    return OrvDialogWindow::eventFilter(watched, event);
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
