#pragma once
// The warning shown for a new message: the message's line (subject on its own
// line), OK, "Don't warn" (the manager stops showing it), help and the
// acoustic-signal box.

#include "app/frame/OrvDialogWindow.h"
#include "services/MessageRecord.h"

#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;

class DlgAvvisaMessaggi : public OrvDialogWindow {
    // No Q_OBJECT: moc cannot read the C++20 constraints of DataUnitRef; the
    // class needs no signals of its own.
public:
    static constexpr int kDialogId = 4015;
    static constexpr int kResultOk = 1;
    static constexpr int kResultCancel = 2;
    static constexpr int kResultDontWarn = 10;
    // Control numbers.
    static constexpr int kControlOk = 1;
    static constexpr int kControlCancel = 2;
    static constexpr int kControlHelp = 9;
    static constexpr int kControlDontWarn = 31;
    static constexpr int kControlSignal = 32;
    // Used when the message has no help topic of its own.
    static constexpr int kDefaultHelpTopic = 2201;
    // Keys stamped before the box showed or in its first half second were
    // typed for what the user saw before it (a row typed ahead): the box
    // takes none of them, so no button is pressed unseen.
    static constexpr unsigned long kTypedAheadMs = 500;

    DlgAvvisaMessaggi(QWidget* parent, const MessageRecord& record);

    // Set before running, read afterwards.
    bool acousticSignal = true;

    // Runs modally: kResultOk, kResultDontWarn or kResultCancel (Esc).
    int Run();
    // The help topic of the "?" button.
    int GetHelpTopic() const { return helpTopic; }

    QLabel* MessageLabel() const { return message_; }
    QCheckBox* SignalBox() const { return signal_; }
    // The button of a control number; null for another number.
    QPushButton* Button(int controlId) const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether a key event for the box was typed before it could be seen.
    bool TypedAhead(const QEvent* event) const;

    MessageRecord record_;
    // On the input events' clock: keys stamped before this moment are dropped.
    std::optional<unsigned long> keysFrom_;
    QLabel* message_;
    QCheckBox* signal_;
    QPushButton* ok_;
    QPushButton* dontWarn_;
    QPushButton* help_;
    QPushButton* cancel_;
};
