#pragma once
// The message window as the message manager sees it: a list of lines, line i
// showing message i (newest at the top), plus what only the window layer can
// do for a message: the warning dialog, going to the message's cell, help.
// The window links itself with MsgMgr::SetWindow and unlinks with
// MsgMgr::ForgetWindow when it is destroyed.

#include "services/DataUnitRef.h"
#include "core/CStringW.h"

class MessageRecord;

class MessageWindow {
public:
    // The warning dialog's answer for its "Don't warn" choice.
    static constexpr int kDontWarn = 10;
    // ShowWarningDialog's answer when there is no window to own the dialog.
    static constexpr int kNoOwner = -1;

    virtual ~MessageWindow() = default;

    // Inserts text as the first line (a single blank for an empty text).
    virtual void AddLine(const CStringW& text) = 0;
    virtual void DeleteLine(int index) = 0;
    virtual void ClearLines() = 0;
    // The manager is being destroyed: drop the link to it.
    virtual void ForgetManager() = 0;

    // Shows the warning dialog modally for the record, owned by the active
    // data window of the unit's document (else the one showing the unit, else
    // the client). Its acoustic-signal box starts at beepOn and beepOn takes
    // the box's state. Answers the dialog's result, or kNoOwner when no owner
    // window exists yet (nothing shown, beepOn unchanged).
    virtual int ShowWarningDialog(const MessageRecord& record, bool& beepOn) = 0;
    // Opens the unit in the data window that shows it, at row and column.
    virtual void OpenUnitAt(const DataUnitRef& unit, int row, int column) = 0;
    virtual void OpenHelpTopic(int topic) = 0;
};
