#pragma once
// The message window: one line per message of the message manager, newest at
// the top, in a list that fills the window. Activating a line (double click
// or Enter) opens the message's table at its row in the data window that
// shows the table; F1 opens the message's help topic. The client window puts
// it into a child frame whose closing only hides it; the next/previous window
// commands are the client's.
//
// It links itself to the program-wide message manager when made and unlinks
// when destroyed. The warning dialog is a question of the prompt service: it
// is shown only while someone can answer (never in a command run), and tests
// script its answers there.

#include "services/MessageWindow.h"

#include <QWidget>
#include <functional>

class MsgMgr;
class QListWidget;
class QListWidgetItem;

class MsgWin : public QWidget, public MessageWindow {
    // No Q_OBJECT: moc cannot read the C++20 constraints of DataUnitRef; the
    // class needs no signals of its own.
public:
    // Links to the program-wide manager (when one exists) and shows the
    // messages it already holds.
    explicit MsgWin(QWidget* parent = nullptr);
    ~MsgWin() override;

    // MessageWindow
    void AddLine(const CStringW& text) override;
    void DeleteLine(int index) override;
    void ClearLines() override;
    void ForgetManager() override;
    int ShowWarningDialog(const MessageRecord& record, bool& beepOn) override;
    void OpenUnitAt(const DataUnitRef& unit, int row, int column) override;
    void OpenHelpTopic(int topic) override;

    int GetLineCount() const;
    // Empty outside the list.
    CStringW GetLine(int index) const;
    // -1 when no line is selected.
    int GetSelectedIndex() const;
    void SelectLine(int index);
    // What a double click on line index does.
    void ActivateLine(int index);

    // "selected/count" (just "/count" without a selection) to the status
    // text; also to be called when the window's child frame becomes active.
    void UpdateStatusText();
    // Where the status text goes (the main frame's status bar).
    void SetStatusTextSink(std::function<void(const CStringW&)> sink) { statusSink_ = std::move(sink); }
    // Opens a help topic (the application's help); without one nothing opens.
    void SetHelpOpener(std::function<void(int)> opener) { helpOpener_ = std::move(opener); }

    QListWidget* ListBox() const { return list_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The warning needs an owner: the client, or a data window inside it.
    // None while the client has no window.
    static bool HasDialogOwner();

    void WatchFrame();
    // The window's child frame is the client's active one (a window without
    // frame: its top-level window is active).
    bool IsFrameActive() const;

    QListWidget* list_;
    MsgMgr* manager_;
    QMetaObject::Connection frameWatch_;
    std::function<void(const CStringW&)> statusSink_;
    std::function<void(int)> helpOpener_;
};
