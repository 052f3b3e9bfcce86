/*
 * Keeps the message list, newest first and capped at kMaxMessages, and mirrors every change into
 * the linked window so that list index i and window line i name the same message. Every Report
 * variant builds a MessageRecord and goes through AddMessage, which formats it, lists it when the
 * line is not empty, then beeps and either opens the warning dialog or, inside a dialog batch,
 * counts it for EndDialogBatch. Messages added while a keep scope is open are listed again after a
 * Clear that is not forced.
 */
#include "services/MsgMgr.h"

#include "core/LangString.h"
#include "core/SeqIterator.h"
#include "core/TipoFile.h"
#include "platform/DesktopFeedback.h"
#include "platform/MonotonicClock.h"
#include "services/MessageTargetResolver.h"
#include "services/MessageWindow.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

MsgMgr* g_msgMgr = nullptr;

} // namespace

MsgMgr* GetMsgMgr() {
    return g_msgMgr;
}

// Only the pointer changes; neither manager is deleted.
MsgMgr* SetMsgMgr(MsgMgr* manager) {
    MsgMgr* previous = g_msgMgr;
    g_msgMgr = manager;
    return previous;
}

MsgMgr::~MsgMgr() {
    // Lets the window drop its pointer so it never calls back into a destroyed manager.
    if (window_) window_->ForgetManager();
}

void MsgMgr::ForgetWindow(const MessageWindow* window) {
    // Only the linked window unlinks; a call naming another window is ignored.
    if (window_ == window) window_ = nullptr;
}

// No unit, row or column; the string id also serves as the help topic.
void MsgMgr::Report(int stringId) {
    AddMessage(MessageRecord(nullptr, MessageRecord::kRowNone, MessageRecord::kColumnNone, CStringW(),
                             LoadLangString(stringId), stringId));
}

void MsgMgr::ReportValue(const CStringW& subject, int stringId) {
    AddMessage(MessageRecord(nullptr, MessageRecord::kRowNone, MessageRecord::kColumnNone, subject,
                             LoadLangString(stringId), stringId));
}

void MsgMgr::ReportInUnit(const DataUnitRef& unit, int stringId) {
    AddMessage(MessageRecord(unit, MessageRecord::kRowNone, MessageRecord::kColumnNone, CStringW(),
                             LoadLangString(stringId), stringId));
}

void MsgMgr::ReportValueInUnit(const DataUnitRef& unit, const CStringW& subject, int stringId) {
    AddMessage(MessageRecord(unit, MessageRecord::kRowNone, MessageRecord::kColumnNone, subject,
                             LoadLangString(stringId), stringId));
}

void MsgMgr::ReportAt(const DataUnitRef& unit, int stringId, int row, int column) {
    AddMessage(MessageRecord(unit, row, column, CStringW(), LoadLangString(stringId), stringId));
}

void MsgMgr::ReportValueAt(const DataUnitRef& unit, const CStringW& subject, int stringId, int row,
                           int column) {
    AddMessage(MessageRecord(unit, row, column, subject, LoadLangString(stringId), stringId));
}

void MsgMgr::ReportTextAt(const DataUnitRef& unit, const CStringW& subject, const CStringW& message, int row,
                          int column) {
    // Texts that do not come from the string table get help topic 0.
    AddMessage(MessageRecord(unit, row, column, subject, message, 0));
}

void MsgMgr::ReportPlainText(const CStringW& subject, const CStringW& message) {
    AddMessage(
        MessageRecord(nullptr, MessageRecord::kRowNone, MessageRecord::kColumnNone, subject, message, 0));
}

void MsgMgr::ReportText(const CStringW& text) {
    // The text goes into the subject, so FormatLine shows it in double quotes followed by a blank
    // and an empty text.
    AddMessage(
        MessageRecord(nullptr, MessageRecord::kRowNone, MessageRecord::kColumnNone, text, CStringW(), 0));
}

void MsgMgr::ReportDebug(const CStringW& text, int row, int column) {
    // The record has no unit, so only the row appears in front of the fixed subject.
    AddMessage(MessageRecord(nullptr, row, column, CStringW(u"ORV_DEBUG :"), text, 0));
}

void MsgMgr::ReportDebug(const CStringA& text, int row, int column) {
    CStringW wide;
    wide.FromNarrow(text, 0);
    ReportDebug(wide, row, column);
}

void MsgMgr::AddMessage(const MessageRecord& record) {
    // Removing the oldest record also removes the bottom window line, whose index equals the count
    // after removal; a failed removal ends the loop so it cannot spin.
    while (messages_.GetCount() >= kMaxMessages) {
        if (!messages_.RemoveLast()) break;
        if (window_) window_->DeleteLine(messages_.GetCount());
    }
    MessageRecord kept(record);
    // With a positive source line the text becomes the kSourceLineText pattern, @1 the line number
    // and @2 the former text.
    if (sourceLine_ > 0) {
        CStringW number;
        number.SetInt(sourceLine_, true);
        CStringW text = LoadLangString(kSourceLineText);
        text.ReplaceFirst(CStringW(u"@1"), number);
        text.ReplaceFirst(CStringW(u"@2"), kept.text);
        kept.text = text;
    }
    const CStringW line = kept.FormatLine(false, resolver_);
    // A record whose line is empty is not listed, but it still beeps and may open the dialog.
    if (line.HasText()) {
        messages_.InsertFirst(kept);
        if (window_) window_->AddLine(line);
    }
    ShowWarningDialog(kept);
}

void MsgMgr::ShowWarningDialog(const MessageRecord& record) {
    // The beep comes before the dialog check, so messages beep even while dialogs are held or off.
    Beep();
    if (!WouldOpenDialog()) return;
    if (batchDepth_ > 0) {
        // Inside a batch only the first record is stored; later ones just raise the count.
        if (batchDialogs_++ == 0) batchFirst_.assign(1, record);
        return;
    }
    OpenDialog(record);
}

void MsgMgr::Beep() {
    if (!beepOn_) return;
    // A burst of messages gives one beep unless every message opens the dialog.
    const int64_t limit = lastBeepTick_ + kBeepSpacingMs;
    // lastBeepTick_ moves on every message, so messages that keep coming closer together than
    // kBeepSpacingMs stay silent after the first beep.
    lastBeepTick_ = MonotonicMilliseconds();
    if (lastBeepTick_ > limit || (warningDialogOn_ && batchDepth_ == 0))
        CurrentDesktopFeedback().Beep(kSoundDefault);
}

bool MsgMgr::WouldOpenDialog() const {
    // All four conditions are needed: dialogs allowed, not held, switched on, and a window to show
    // them.
    return !noDialog_ && !warningsHeld_ && warningDialogOn_ && window_;
}

void MsgMgr::BeginDialogBatch() {
    // Only the outermost Begin resets the count; nested batches add to the same one.
    if (batchDepth_++ == 0) {
        batchDialogs_ = 0;
        batchFirst_.clear();
    }
}

void MsgMgr::EndDialogBatch(const CStringW& subject, int summaryId) {
    // An End without a Begin is ignored, and only the outermost End shows anything.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    const int dialogs = batchDialogs_;
    std::vector<MessageRecord> first;
    // The batch state is emptied before any dialog opens, so the dialog runs with no batch left
    // pending.
    first.swap(batchFirst_);
    batchDialogs_ = 0;
    // Every message counted wanted the dialog, whatever the flag says by now.
    if (dialogs == 0 || noDialog_ || warningsHeld_ || !window_) return;
    // One counted message opens its own dialog; two or more give a single summary whose @1 is the
    // count, e.g. 3.
    if (dialogs == 1 && !first.empty()) {
        OpenDialog(first.front());
        return;
    }
    // The summary only stands for the listed messages: it is shown, not listed.
    CStringW count;
    count.SetInt(dialogs, true);
    CStringW text = LoadLangString(summaryId);
    text.ReplaceFirst(CStringW(u"@1"), count);
    OpenDialog(MessageRecord(nullptr, MessageRecord::kRowNone, MessageRecord::kColumnNone, subject, text,
                             summaryId));
}

void MsgMgr::OpenDialog(const MessageRecord& record) {
    // beep hands the current setting to the dialog's box and takes back the box's final state.
    bool beep = beepOn_;
    const int result = window_->ShowWarningDialog(record, beep);
    // With no owner window nothing was shown, so both settings stay as they were.
    if (result == MessageWindow::kNoOwner) return;
    // Don't warn switches the dialog off for later messages; beeping still follows beepOn_.
    if (result == MessageWindow::kDontWarn) warningDialogOn_ = false;
    beepOn_ = beep;
}

void MsgMgr::Clear(bool force) {
    // In command mode only a forced clear empties the list.
    if (commandMode_ && !force) return;
    messages_.RemoveAll();
    if (window_) window_->ClearLines();
    // A forced clear also drops the kept messages; otherwise they are listed again below.
    if (force) kept_.clear();
    if (kept_.empty()) return;
    // Back in the order they came, without a second beep or dialog.
    for (const MessageRecord& record : kept_) {
        MessageRecord copy(record);
        const CStringW line = copy.FormatLine(false, resolver_);
        if (!line.HasText()) continue;
        messages_.InsertFirst(copy);
        if (window_) window_->AddLine(line);
    }
}

void MsgMgr::EndKeep() {
    // Kept messages live until the outermost EndKeep; an EndKeep at depth 0 does nothing.
    if (keepDepth_ > 0 && --keepDepth_ == 0) kept_.clear();
}

void MsgMgr::AddKeptMessage(const MessageRecord& record) {
    // Outside a keep scope the record is only added, not kept.
    if (keepDepth_ > 0) kept_.push_back(record);
    AddMessage(record);
}

void MsgMgr::GetMessagesText(CStringW& out) {
    out.Clear();
    const int count = messages_.GetCount();
    int index = 0;
    // The index bound stops the walk at the list's count even if more nodes follow.
    for (const ListNode* node = messages_.GetFirstNode(); node && index < count;
         node = node->GetNext(), ++index) {
        auto* record = static_cast<MessageRecord*>(node->GetStorage());
        const CStringW line = record->FormatLine(false, resolver_);
        // A long run logs many thousand lines: the text grows by doubling, not
        // line by line (each exact growth would copy everything before it).
        const uint64_t needed = uint64_t(out.GetLength()) + line.GetLength() + 3;
        // For example, with capacity 1000 and 1200 needed it reserves max(1200, 2000) = 2000; at
        // the 0x3fffffff cap it stops reserving ahead.
        if (needed > out.GetCapacity() && needed < 0x3fffffffu)
            out.Reserve(unsigned(std::max<uint64_t>(
                needed, std::min<uint64_t>(uint64_t(out.GetCapacity()) * 2, 0x3fffffffu))));
        out += line;
        out += CStringW(u"\r\n");
    }
}

bool MsgMgr::WriteLogFile(const CStringW& path, const CStringW& errorText) {
    CStringW log(errorText);
    // Any error text heads the log on its own line.
    if (log.HasText()) log += CStringW(u"\r\n");
    CStringW messages;
    GetMessagesText(messages);
    log += messages;
    TipoFile file(path);
    // The log is written as UTF-8 into a file opened with kWriteUpdate.
    if (!file.Open(TipoFile::kWriteUpdate, false)) return false;
    const bool written = file.WriteNarrowText(log.ToUtf8(), false);
    const bool closed = file.Close();
    // A failed close counts as failure even after a good write.
    return written && closed;
}

void MsgMgr::RemoveMessagesOfClosedDocuments() {
    // In command mode or without a window the list is left as it is.
    if (commandMode_ || !window_) return;
    window_->ClearLines();
    std::vector<CStringW> lines;
    SeqIterator it(messages_);
    bool ok = it.First();
    while (ok) {
        auto* record = it.GetElementAs<MessageRecord>();
        // A record stays only with a unit, a non-empty text and a resolver that still finds the
        // unit open, so messages without a unit are removed too.
        const bool keep = !record->unit.IsNone() && record->text.HasText() && resolver_ &&
                          resolver_->IsUnitOpen(record->unit);
        if (keep) {
            lines.push_back(record->FormatLine(false, resolver_));
            ok = it.Next();
        } else if (it.RemoveCurrent()) {
            ok = it.IsValid();
        } else {
            ok = it.Next();
        }
    }
    // Lines go in at the top, so the oldest kept one is written first.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        window_->AddLine(*line);
}

void MsgMgr::GoToMessageRow(int index) {
    const MessageRecord* record = messages_.GetAt(index);
    // Going to a cell needs a row and a unit that is still open.
    if (!record || !window_ || record->row < 0 || record->unit.IsNone()) return;
    if (!resolver_ || !resolver_->IsUnitOpen(record->unit)) return;
    window_->OpenUnitAt(record->unit, record->row, record->column);
}

void MsgMgr::ShowMessageHelp(int index) {
    const MessageRecord* record = messages_.GetAt(index);
    // Help opens for any record, including one whose helpId is 0.
    if (record && window_) window_->OpenHelpTopic(record->helpId);
}

// Saves the held state and holds warnings; with a null manager the scope does nothing.
MsgMgr::WarningsHeldScope::WarningsHeldScope(MsgMgr* manager) : manager_(manager) {
    if (!manager_) return;
    previous_ = manager_->AreWarningsHeld();
    manager_->SetWarningsHeld(true);
}

MsgMgr::WarningsHeldScope::~WarningsHeldScope() {
    // A manager replaced meanwhile (the program ending) is not touched.
    if (manager_ && GetMsgMgr() == manager_) manager_->SetWarningsHeld(previous_);
}
