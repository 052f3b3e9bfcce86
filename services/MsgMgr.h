#pragma once
// The program-wide list of errors and messages, newest first, at most 30000.
// Every part of the program reports here; the message window (when linked)
// shows one line per message, and a message may beep and open the warning
// dialog.
//
// Command mode (while the command language runs a request from outside): no
// dialog opens, Clear without force keeps the messages, and the window is not
// refreshed; the caller gets the messages through the log file. IsSilent tells
// code that would ask the user a question that it must fail instead: in
// command mode and whenever no message window exists (a run without windows).
//
// Units are named by DataUnitRef, so a message about a document that has been
// closed never resolves to a unit of another document.

#include "services/ContainerTipoMessaggio.h"
#include "services/DataUnitRef.h"
#include "services/MessageRecord.h"
#include "core/CStringA.h"
#include "core/CStringW.h"

#include <cstdint>
#include <vector>

class MessageTargetResolver;
class MessageWindow;

class MsgMgr {
public:
    static constexpr int kMaxMessages = 30000;
    // With the warning dialog off, a message beeps only this long after the previous one.
    static constexpr int64_t kBeepSpacingMs = 500;

    MsgMgr() = default;
    MsgMgr(const MsgMgr&) = delete;
    MsgMgr& operator=(const MsgMgr&) = delete;
    virtual ~MsgMgr();

    // Links: neither is owned.
    void SetWindow(MessageWindow* window) { window_ = window; }
    MessageWindow* GetWindow() const { return window_; }
    // Called by a window that goes away; the link is dropped when it is that window.
    void ForgetWindow(const MessageWindow* window);
    void SetTargetResolver(const MessageTargetResolver* resolver) { resolver_ = resolver; }
    const MessageTargetResolver* GetTargetResolver() const { return resolver_; }

    // Reporting; a string id gives the text (current language) and the help topic.
    void Report(int stringId);
    void ReportValue(const CStringW& subject, int stringId);
    void ReportInUnit(const DataUnitRef& unit, int stringId);
    void ReportValueInUnit(const DataUnitRef& unit, const CStringW& subject, int stringId);
    void ReportAt(const DataUnitRef& unit, int stringId, int row, int column);
    void ReportValueAt(const DataUnitRef& unit, const CStringW& subject, int stringId, int row, int column);
    void ReportTextAt(const DataUnitRef& unit, const CStringW& subject, const CStringW& message, int row,
                      int column);
    void ReportPlainText(const CStringW& subject, const CStringW& message);
    // The text becomes the subject (shown in double quotes); no message text.
    void ReportText(const CStringW& text);
    void ReportDebug(const CStringW& text, int row, int column);
    // 8-bit text in the ANSI code page.
    void ReportDebug(const CStringA& text, int row, int column);

    // Keeps the record (when its line is not empty) at the top, dropping the
    // oldest beyond kMaxMessages, then beeps and shows the warning dialog as
    // the flags say.
    void AddMessage(const MessageRecord& record);
    // In command mode only with force. While a keep is open, the kept
    // messages stay.
    void Clear(bool force);

    // An operation that reports to the user and then runs steps which clear
    // the list (a file conversion rechecks the new document) keeps its own
    // reports: added with AddKeptMessage while a keep is open, they outlive
    // every Clear without force until the last keep closes, and are ordinary
    // messages from then on. Keeps nest.
    void BeginKeep() { ++keepDepth_; }
    void EndKeep();
    void AddKeptMessage(const MessageRecord& record);
    class KeepScope {
    public:
        explicit KeepScope(MsgMgr* manager) : manager_(manager) {
            if (manager_) manager_->BeginKeep();
        }
        ~KeepScope() {
            if (manager_) manager_->EndKeep();
        }
        KeepScope(const KeepScope&) = delete;
        KeepScope& operator=(const KeepScope&) = delete;

    private:
        MsgMgr* manager_;
    };

    // An operation that may report many messages (an import) opens at most
    // one warning dialog. While a batch is open, messages reach the list, the
    // window and the log and beep as a burst does, but open no dialog. When
    // the last batch closes, a message that alone would have opened the
    // dialog opens it then; when several would have, one summary does
    // instead: the text of summaryId with "@1" replaced by their number,
    // subject as its subject. The summary is shown, not listed: the list
    // holds the messages it stands for. Batches nest.
    void BeginDialogBatch();
    void EndDialogBatch(const CStringW& subject, int summaryId);
    class DialogBatchScope {
    public:
        DialogBatchScope(MsgMgr* manager, const CStringW& subject, int summaryId)
            : manager_(manager), subject_(subject), summaryId_(summaryId) {
            if (manager_) manager_->BeginDialogBatch();
        }
        ~DialogBatchScope() {
            if (manager_) manager_->EndDialogBatch(subject_, summaryId_);
        }
        DialogBatchScope(const DialogBatchScope&) = delete;
        DialogBatchScope& operator=(const DialogBatchScope&) = delete;

    private:
        MsgMgr* manager_;
        CStringW subject_;
        int summaryId_;
    };

    // While an import prepares one line of its text, every message reported
    // names that line before its own text ("Line 7: Invalid date"): the checks
    // of the cells know the table the values go to, not the line they came
    // from. Scopes nest; a line of 0 or less names none.
    static constexpr int kSourceLineText = 9715;
    class SourceLineScope {
    public:
        SourceLineScope(MsgMgr* manager, int line) : manager_(manager) {
            if (!manager_) return;
            previous_ = manager_->sourceLine_;
            manager_->sourceLine_ = line;
        }
        ~SourceLineScope() {
            if (manager_) manager_->sourceLine_ = previous_;
        }
        SourceLineScope(const SourceLineScope&) = delete;
        SourceLineScope& operator=(const SourceLineScope&) = delete;

    private:
        MsgMgr* manager_;
        int previous_ = 0;
    };

    void SetCommandMode(bool on) { commandMode_ = noDialog_ = on; }
    bool IsCommandMode() const { return commandMode_; }
    bool IsSilent() const { return noDialog_ || window_ == nullptr; }

    // While held (a transaction from another program runs), messages still reach
    // the window and the log but open no warning dialog; questions are asked.
    void SetWarningsHeld(bool held) { warningsHeld_ = held; }
    bool AreWarningsHeld() const { return warningsHeld_; }
    // Holds the warnings while it lives, for reports that nobody may be there
    // to answer (a box would also hold every client of the command socket).
    class WarningsHeldScope {
    public:
        explicit WarningsHeldScope(MsgMgr* manager);
        ~WarningsHeldScope();
        WarningsHeldScope(const WarningsHeldScope&) = delete;
        WarningsHeldScope& operator=(const WarningsHeldScope&) = delete;

    private:
        MsgMgr* manager_;
        bool previous_ = false;
    };

    bool IsWarningDialogOn() const { return warningDialogOn_; }
    // Callers that want the dialog for the report they are about to make set it.
    void SetWarningDialogOn(bool on) { warningDialogOn_ = on; }
    bool IsBeepOn() const { return beepOn_; }

    int GetCount() const { return messages_.GetCount(); }
    // Null when index is out of range.
    const MessageRecord* GetMessage(int index) const { return messages_.GetAt(index); }
    // Every message's line (subject on the same line), newest first, each ended by CR LF.
    void GetMessagesText(CStringW& out);
    // The command language's log: errorText and CR LF when it is not empty, then
    // GetMessagesText; the file is created or replaced, UTF-8 without a
    // byte-order mark. False when it cannot be written whole.
    bool WriteLogFile(const CStringW& path, const CStringW& errorText);

    // After a document was closed: only messages of units still open (and with
    // a text) stay, and the window is refilled. Nothing in command mode or
    // without a window.
    void RemoveMessagesOfClosedDocuments();
    // Double click on line index: opens the message's row when its unit is open.
    void GoToMessageRow(int index);
    void ShowMessageHelp(int index);

private:
    void ShowWarningDialog(const MessageRecord& record);
    void Beep();
    bool WouldOpenDialog() const;
    void OpenDialog(const MessageRecord& record);

    MessageWindow* window_ = nullptr;
    const MessageTargetResolver* resolver_ = nullptr;
    ContainerTipoMessaggio messages_;
    int64_t lastBeepTick_ = 0;
    bool beepOn_ = true;
    bool warningDialogOn_ = true;
    bool commandMode_ = false;
    bool noDialog_ = false;
    bool warningsHeld_ = false;
    int sourceLine_ = 0;
    int keepDepth_ = 0;
    int batchDepth_ = 0;
    // The messages of the open batch that would have opened the dialog, and the first of them.
    int batchDialogs_ = 0;
    std::vector<MessageRecord> batchFirst_;
    // Oldest first.
    std::vector<MessageRecord> kept_;
};

// The program-wide manager (not owned here): null until the program's services
// are created.
MsgMgr* GetMsgMgr();
// Makes manager the program-wide one; returns the previous one.
MsgMgr* SetMsgMgr(MsgMgr* manager);
