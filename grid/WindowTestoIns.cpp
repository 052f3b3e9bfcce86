/*
 * Implements the input line's editing model: the installed editor, a program-wide commit guard,
 * the command table, text and selection changes, mouse hits, and the numbers the widget paints
 * with. A view hands a cell over through ShowCellText. StartEdit, a click or typing opens an edit;
 * EndEdit asks the view to commit, while Cancel, Reset and DetachView close the edit without a
 * commit. Most text and caret changes end in NotifyTextChanged, which repaints and tells the view.
 * Typing instead ends in CompleteFromProposal, which also appends a matching proposal. The
 * selection lies between anchor_ and end_ in either order, and caret_ is where inserts happen.
 */
#include "grid/WindowTestoIns.h"

#include "core/LocaleInfo.h"
#include "document/FieldTypeInfo.h"
#include "grid/InfoWindow.h"
#include "grid/ODTView.h"
#include "grid/WindowTestoInsDisplay.h"
#include "services/CaretManager.h"
#include "services/ClipboardTexts.h"
#include "services/MsgMgr.h"

#include <algorithm>

namespace {

WindowTestoIns* installedEditor = nullptr;
// One commit at a time for the whole program: a view's validation may show a
// message or move the focus, which must not start a second commit.
bool endingInProgress = false;

} // namespace

WindowTestoIns* GetCellEditor() {
    return installedEditor;
}

WindowTestoIns* SetCellEditor(WindowTestoIns* editor) {
    WindowTestoIns* previous = installedEditor;
    installedEditor = editor;
    return previous;
}

WindowTestoIns::WindowTestoIns() {
    RegisterCommands();
}

// Drops any reference that the caret manager, the installed-editor global, the proposal global or
// the info pane still holds to this editor, so none of them is left pointing at it.
WindowTestoIns::~WindowTestoIns() {
    if (CaretManager* caret = GetCaretManager(); caret && display_) caret->DestroyFor(display_->CaretOwner());
    if (installedEditor == this) installedEditor = nullptr;
    if (GetCellEditorProposal() == this) SetCellEditorProposal(nullptr);
    if (InfoWindow* pane = GetInfoWindow(); pane && pane->GetEditor() == &link_) pane->SetEditor(nullptr);
}

bool WindowTestoIns::IsEndingEdit() {
    return endingInProgress;
}

void WindowTestoIns::RegisterCommands() {
    // Cut, Copy and Delete are enabled only while anchor_ differs from end_.
    const auto withSelection = [this](CommandState& state) { state.enabled = HasSelection(); };
    // While a commit runs (a warning it opens runs the event loop) keys typed
    // ahead are dropped: they belong to no cell yet.
    const auto handle = [this](int command, CommandTable::Handler run) {
        // Every handler is wrapped, so a command that arrives while endingInProgress is set runs
        // nothing.
        commands_.SetHandler(command, [run = std::move(run)] {
            if (!endingInProgress) run();
        });
    };
    // Undo and redo end the edit as Esc does, then run in the view: a commit
    // first would store the text the undo is meant to drop, or refuse it and
    // drop the undo.
    for (const int command : {kCmdUndo, kCmdRedo})
        handle(command, [this, command] {
            // The view is read first so that the undo or redo reaches the view that held the edit,
            // after Cancel has closed it.
            ODTView* view = view_;
            Cancel();
            if (view) view->GetCommandTable().Execute(command);
        });
    handle(kCmdCopy, [this] { CopySelection(); });
    commands_.SetEnabler(kCmdCopy, withSelection);
    handle(kCmdCut, [this] {
        if (!HasSelection()) return;
        DeleteSelection(true);
        NotifyTextChanged();
    });
    commands_.SetEnabler(kCmdCut, withSelection);
    handle(kCmdCutToEnd, [this] { CutToEnd(); });
    handle(kCmdDelete, [this] { DeleteKey(); });
    commands_.SetEnabler(kCmdDelete, withSelection);
    handle(kCmdPaste, [this] { Paste(); });
    handle(kCmdBackspace, [this] { Backspace(); });
    handle(kCmdEsc, [this] { Cancel(); });
    handle(kCmdExecute, [this] { ExecuteCellCommand(1); });
    handle(kCmdSpace, [this] { Space(); });
    // Ctrl+Space gets a handler that does nothing, so it is taken by the editor's table and has no
    // effect.
    handle(kCmdCtrlSpace, [] {});
    handle(kCmdRight, [this] { Right(false); });
    // MoveCaret clamps caret_ - 1 at 0. Unlike Right, moving left never hands the caret to the
    // info pane.
    handle(kCmdLeft, [this] { MoveCaret(caret_ - 1, false); });
    handle(kCmdHome, [this] { MoveCaret(0, false); });
    handle(kCmdEnd, [this] { MoveCaret(Length(), false); });
    handle(kCmdWordRight, [this] { MoveCaret(NextWord(caret_), false); });
    handle(kCmdWordLeft, [this] { MoveCaret(PreviousWord(caret_), false); });
    handle(kCmdExtendRight, [this] { MoveCaret(caret_ + 1, true); });
    handle(kCmdExtendLeft, [this] { MoveCaret(caret_ - 1, true); });
    handle(kCmdExtendHome, [this] { MoveCaret(0, true); });
    handle(kCmdExtendEnd, [this] { MoveCaret(Length(), true); });
    handle(kCmdExtendWordRight, [this] { MoveCaret(NextWord(caret_), true); });
    handle(kCmdExtendWordLeft, [this] { MoveCaret(PreviousWord(caret_), true); });
}

// Handing over and opening

void WindowTestoIns::ShowCellText(ODTView* view, const CStringW& text, int maxLength, bool readOnly) {
    // While an edit is open, a handover from the view leaves the typed text untouched; only the
    // caret's stay in the info pane ends.
    if (editing_) {
        caretInInfoPane_ = false;
        return;
    }
    view_ = view;
    text_ = text;
    // Keeps the text exactly as the view gave it, readable through GetHandedOverText while text_
    // changes.
    handedOver_ = text;
    caret_ = anchor_ = end_ = 0;
    // A maximum of 0 or a negative one becomes FieldTypeInfo::kUnlimitedLength.
    maxLength_ = maxLength > 0 ? maxLength : FieldTypeInfo::kUnlimitedLength;
    readOnly_ = readOnly;
    Repaint();
}

void WindowTestoIns::DetachView(const ODTView* view) {
    // Null and other views are ignored, so a view going away cannot reset the line while another
    // view owns it.
    if (!view || view_ != (view)) return;
    // The view is going away: its edit can no longer be committed anywhere.
    editing_ = false;
    mouseSelecting_ = false;
    completionSelected_ = false;
    caretInInfoPane_ = false;
    HideCaret();
    // Leaves the line empty, read-only and without a view, so LButtonDown returns at once until a
    // view hands a cell over.
    ShowCellText(nullptr, CStringW(), 0, true);
}

void WindowTestoIns::Open() {
    editing_ = true;
    caretInInfoPane_ = false;
    if (InfoWindow* pane = GetInfoWindow()) pane->SetEditor(&link_);
    // The caret is hidden when it belongs to some other owner, or when this line has no display.
    if (CaretManager* caret = GetCaretManager();
        caret && caret->GetOwner() != (display_ ? display_->CaretOwner() : nullptr))
        caret->Hide();
}

bool WindowTestoIns::StartEdit() {
    if (editing_) return false;
    // The caret and both selection ends go to the end of the text, so typing appends to the
    // handed-over text. CompleteFromProposal then tells the view.
    caret_ = anchor_ = end_ = Length();
    Open();
    CompleteFromProposal();
    return true;
}

bool WindowTestoIns::StartEditWithText(const CStringW& text) {
    if (editing_) return false;
    text_ = text;
    return StartEdit();
}

bool WindowTestoIns::EndEdit() {
    // A commit already running refuses: a command must not run on a half-changed table.
    if (endingInProgress) return false;
    // Ending when no edit is open counts as success.
    if (!editing_) return true;
    // The flag is set before the view commits, because the commit may show a message and run the
    // event loop. Every path out of this method clears it again.
    endingInProgress = true;
    if (view_ && !view_->CommitCellEdit()) {
        endingInProgress = false;
        // The refused text stays, selected: what is typed next replaces it
        // instead of being appended to it.
        anchor_ = 0;
        caret_ = end_ = Length();
        completionSelected_ = false;
        Repaint();
        return false;
    }
    editing_ = false;
    completionSelected_ = false;
    endingInProgress = false;
    HideCaret();
    if (InfoWindow* pane = GetInfoWindow(); pane && pane->GetEditor() == &link_) pane->SetEditor(nullptr);
    Repaint();
    return true;
}

// Unlike Cancel, this also moves the caret and selection to 0, ends the info pane's caret, and
// sends the view no notification.
void WindowTestoIns::Reset() {
    caret_ = anchor_ = end_ = 0;
    editing_ = false;
    completionSelected_ = false;
    caretInInfoPane_ = false;
    HideCaret();
    if (InfoWindow* pane = GetInfoWindow(); pane && pane->GetEditor() == &link_) pane->SetEditor(nullptr);
    Repaint();
}

void WindowTestoIns::Cancel() {
    editing_ = false;
    completionSelected_ = false;
    HideCaret();
    if (InfoWindow* pane = GetInfoWindow(); pane && pane->GetEditor() == &link_) pane->SetEditor(nullptr);
    // The view learns that a copy zone ends. text_ is not restored here.
    if (view_) view_->Notify(ODTView::kNotifyCopyZoneEnds, 0, 0);
    Repaint();
}

void WindowTestoIns::ReplaceText(const CStringW& text) {
    if (!editing_) return;
    text_ = text;
    // The caret goes to 0, not to the end of the new text.
    caret_ = anchor_ = end_ = 0;
    mouseSelecting_ = false;
    NotifyTextChanged();
}

void WindowTestoIns::ReturnFromInfoPane() {
    caretInInfoPane_ = false;
    Repaint();
    if (view_) view_->Host().SetFocus();
}

bool WindowTestoIns::ExecuteCellCommand(int kind) {
    // Runs only while an edit is open and a view is attached; otherwise the result is false.
    if (!editing_ || !view_) return false;
    return view_->ExecuteCellCommand(kind, text_);
}

// Notifications

void WindowTestoIns::Repaint() {
    if (display_) display_->Repaint();
}

void WindowTestoIns::HideCaret() {
    CaretManager* caret = GetCaretManager();
    if (caret && display_ && caret->GetOwner() == display_->CaretOwner()) caret->Hide();
}

void WindowTestoIns::NotifyView() {
    // The proposal is cleared before the view is told, so only a proposal the view sets during
    // EditorTextChanged reaches CompleteFromProposal.
    proposal_.Clear();
    completionSelected_ = false;
    if (view_) view_->EditorTextChanged();
}

void WindowTestoIns::NotifyTextChanged() {
    Repaint();
    if (view_) NotifyView();
}

void WindowTestoIns::CompleteFromProposal() {
    if (view_) NotifyView();
    const int length = Length();
    // A completion needs typed text, a proposal at least as long as it, and the caret at the end
    // of the text.
    if (length == 0 || int(proposal_.GetLength()) < length || caret_ != length) {
        Repaint();
        return;
    }
    CStringW typed = text_;
    typed.MakeUpper();
    const std::u16string proposal(proposal_.Characters());
    CStringW head(proposal.substr(0, size_t(length)).c_str());
    head.MakeUpper();
    // The prefix is compared without regard to case. Typed "ab" with proposal "ABCD" gives head
    // "AB", which matches. The text becomes "abCD" with anchor 2 and caret and end at 4, so "CD"
    // is selected and the next character replaces it.
    if (head != typed) {
        Repaint();
        return;
    }
    SetChars(Chars() + proposal.substr(size_t(length)));
    completionSelected_ = true;
    anchor_ = length;
    caret_ = end_ = Length();
    Repaint();
}

// Editing

void WindowTestoIns::SetChars(const std::u16string& chars) {
    text_ = CStringW(chars.c_str());
}

CStringW WindowTestoIns::GetSelectedText() const {
    const std::u16string all = Chars();
    // Both ends are clamped to the text length, so substr never starts past the end.
    const int start = std::min(GetSelectionStart(), int(all.size()));
    const int stop = std::min(GetSelectionEnd(), int(all.size()));
    return CStringW(all.substr(size_t(start), size_t(stop - start)).c_str());
}

void WindowTestoIns::DeleteSelection(bool toClipboard) {
    if (!HasSelection()) return;
    const int start = GetSelectionStart();
    if (toClipboard) {
        ClearClipboard();
        SetClipboardText(GetSelectedText());
    }
    std::u16string all = Chars();
    all.erase(size_t(start), size_t(GetSelectionEnd() - start));
    SetChars(all);
    caret_ = anchor_ = end_ = start;
}

void WindowTestoIns::Insert(const std::u16string& chars) {
    std::u16string all = Chars();
    // The caret is clamped into the text before inserting, and afterwards the caret and selection
    // sit just after the inserted characters.
    const int at = std::clamp(caret_, 0, int(all.size()));
    all.insert(size_t(at), chars);
    SetChars(all);
    caret_ = anchor_ = end_ = at + int(chars.size());
}

void WindowTestoIns::EvChar(char16_t ch, int repeat, int lastKeyDown) {
    // Control characters below 32 are left to the command table. Characters typed while a commit
    // runs are dropped.
    if (ch < 32 || endingInProgress) return;
    // When the last key was the keypad's decimal key, "." becomes the locale's decimal character,
    // provided the locale has a separator.
    if (ch == u'.' && lastKeyDown == kKeyDecimal)
        if (const LocaleInfo* locale = GetLocaleInfoCache(); locale && locale->DecimalSeparator().HasText())
            ch = locale->DecimalChar();
    // The length before the selection goes decides, so a typed character
    // never lengthens a full text even when it would replace a selection.
    const int length = Length();
    std::u16string copies;
    // With maxLength 10, length 8 and repeat 5, two copies are made. With a full text no copies
    // are made, yet the selection below is still deleted.
    for (int i = 0; i < std::max(repeat, 1) && int(copies.size()) + length < maxLength_; ++i)
        copies += ch;
    DeleteSelection(false);
    Insert(copies);
    CompleteFromProposal();
}

void WindowTestoIns::Space() {
    // The length is counted without the selected characters, so a space may replace a selection
    // even in a full text.
    if (Length() - (GetSelectionEnd() - GetSelectionStart()) >= maxLength_) return;
    DeleteSelection(false);
    Insert(u" ");
    CompleteFromProposal();
}

void WindowTestoIns::CopySelection() {
    if (!HasSelection()) return;
    ClearClipboard();
    SetClipboardText(GetSelectedText());
}

void WindowTestoIns::Backspace() {
    if (HasSelection()) {
        // Deleting a selected completion also removes the character before it. For typed "ab"
        // completed to "abCD", Backspace drops "CD" and then "b", leaving "a".
        const bool wasCompletion = completionSelected_;
        DeleteSelection(false);
        if (!wasCompletion) {
            NotifyTextChanged();
            return;
        }
    }
    if (caret_ > 0) {
        std::u16string all = Chars();
        all.erase(size_t(caret_ - 1), 1);
        SetChars(all);
        caret_ = anchor_ = end_ = caret_ - 1;
    }
    NotifyTextChanged();
}

void WindowTestoIns::CutToEnd() {
    // When the anchor lies left of the caret, the cut starts at the anchor. For "hello" with the
    // cut starting at 2, "llo" goes to the clipboard and "he" stays.
    if (anchor_ < caret_) caret_ = anchor_;
    if (caret_ >= Length()) return;
    std::u16string all = Chars();
    ClearClipboard();
    SetClipboardText(CStringW(all.substr(size_t(caret_)).c_str()));
    all.erase(size_t(caret_));
    SetChars(all);
    anchor_ = end_ = caret_;
    NotifyTextChanged();
}

void WindowTestoIns::Paste() {
    std::u16string pasted;
    for (char16_t c : GetClipboardText().Characters())
        if (c == 0 || c >= 32) pasted += c;
    // The limit is checked against the whole current length, selection included. A paste past it
    // beeps and changes nothing.
    if (int(pasted.size()) + Length() > maxLength_) {
        if (display_) display_->Beep();
        return;
    }
    DeleteSelection(false);
    Insert(pasted);
    NotifyTextChanged();
}

void WindowTestoIns::DeleteKey() {
    // Removes the selection without touching the clipboard; with no selection, removes the
    // character at the caret.
    if (HasSelection()) {
        DeleteSelection(false);
    } else if (caret_ < Length()) {
        std::u16string all = Chars();
        all.erase(size_t(caret_), 1);
        SetChars(all);
        anchor_ = end_ = caret_;
    }
    NotifyTextChanged();
}

// Caret moves

void WindowTestoIns::MoveCaret(int to, bool extend) {
    // The caret is clamped to 0..length. Without extend, the selection collapses onto the caret.
    caret_ = std::clamp(to, 0, Length());
    if (!extend) anchor_ = caret_;
    end_ = caret_;
    NotifyTextChanged();
}

void WindowTestoIns::Right(bool extend) {
    // At the end of the text, a plain Right moves the focus into the info pane's list when the
    // pane takes it. The caret is hidden and caretInInfoPane_ stays set until ReturnFromInfoPane
    // or a new edit clears it.
    if (caret_ >= Length() && !extend) {
        InfoWindow* pane = GetInfoWindow();
        if (pane && pane->FocusList()) {
            caretInInfoPane_ = true;
            HideCaret();
            Repaint();
        }
        return;
    }
    MoveCaret(caret_ + 1, extend);
}

bool WindowTestoIns::IsWordChar(int index) const {
    // Indexes outside the text never count as word characters, which ends the scanning loops at
    // both edges.
    return index >= 0 && index < Length() && text_.IsCharKindAt(unsigned(index), 3);
}

// Take "WWNWW", where W is a word character and N is not. From 0 the scan skips to 2, passes N to
// 3 and stops there. From 2 it passes N and also stops at 3.
int WindowTestoIns::NextWord(int from) const {
    const int length = Length();
    int at = from;
    if (IsWordChar(at))
        while (at < length && IsWordChar(at))
            ++at;
    // The first character after the word is passed without a test.
    if (at < length) ++at;
    while (at < length && !IsWordChar(at))
        ++at;
    return std::max(at, from);
}

// Skips the non-word characters and then the word characters to the left. In "WWNWW", from 5 it
// stops at 3; from 3 it passes N and the word before it, stopping at 0.
int WindowTestoIns::PreviousWord(int from) const {
    int at = from;
    while (at > 0 && !IsWordChar(at - 1))
        --at;
    while (at > 0 && IsWordChar(at - 1))
        --at;
    return std::min(at, from);
}

bool WindowTestoIns::KeyDown(int key, bool shift) {
    // While a commit runs, every key counts as handled and does nothing.
    if (endingInProgress) return true;
    switch (key) {
    case kKeyBackspace:
        Backspace();
        return true;
    case kKeyEnd:
        MoveCaret(Length(), shift);
        return true;
    case kKeyHome:
        MoveCaret(0, shift);
        return true;
    case kKeyLeft:
        MoveCaret(caret_ - 1, shift);
        return true;
    case kKeyRight:
        Right(shift);
        return true;
    case kKeyDelete:
        // Here Delete cuts the selection to the clipboard and does nothing without a selection,
        // unlike kCmdDelete.
        if (HasSelection()) {
            DeleteSelection(true);
            NotifyTextChanged();
        }
        return true;
    default:
        // Other keys return false so the caller can handle them.
        return false;
    }
}

// Mouse

int WindowTestoIns::IndexAt(int x) {
    if (!display_) return 0;
    // Walks back from the end of the text, subtracting each character's width, and steps left
    // while r lies before that character's midpoint plus one. With margin 2, "ab" with characters
    // 8 wide, and x 9: r is 7 and the index becomes 1; then 7 is not below 0+4+1, so the result is
    // 1.
    const int margin = display_->Margin();
    if (x < margin) return 0;
    const int r = x - margin;
    const std::u16string all = Chars();
    int index = int(all.size());
    int position = display_->TextWidth(text_);
    while (r < position && index > 0) {
        const int w = display_->TextWidth(CStringW(all.substr(size_t(index - 1), 1).c_str()));
        position -= w;
        if (r < position + w / 2 + 1)
            --index;
        else
            break;
    }
    return index;
}

void WindowTestoIns::LButtonDown(int x) {
    // Without a cell behind it the line has nothing to edit.
    if (!view_) return;
    if (readOnly_) {
        // A click on a read-only cell reports the protected-cell message and opens no edit.
        if (MsgMgr* messages = GetMsgMgr()) messages->Report(kTextProtectedCell);
        return;
    }
    if (!display_) return;
    mouseSelecting_ = true;
    caret_ = anchor_ = end_ = IndexAt(x);
    if (!editing_) Open();
    NotifyTextChanged();
    // The mouse is captured so a drag keeps reaching MouseMove until LButtonUp releases it.
    display_->SetCapture(true);
}

void WindowTestoIns::MouseMove(int x, bool inside) {
    // The I-beam follows whether the mouse is inside, even when no selection drag is running.
    if (display_) display_->SetIBeam(inside);
    if (!inside || !mouseSelecting_ || !editing_) return;
    const int index = IndexAt(x);
    // An unchanged index skips the repaint and the view notification.
    if (index == caret_) return;
    caret_ = end_ = index;
    NotifyTextChanged();
}

void WindowTestoIns::LButtonUp() {
    mouseSelecting_ = false;
    if (display_) display_->SetCapture(false);
}

void WindowTestoIns::LButtonDblClk(int x) {
    if (!editing_) return;
    mouseSelecting_ = false;
    const int index = IndexAt(x);
    anchor_ = end_ = index;
    // On a word character, the selection grows from the start of the word to its end and the caret
    // goes to the end. Otherwise the selection collapses at the index and the caret stays where it
    // was.
    if (IsWordChar(index)) {
        while (IsWordChar(end_))
            ++end_;
        while (anchor_ > 0 && IsWordChar(anchor_ - 1))
            --anchor_;
        caret_ = end_;
    }
    NotifyTextChanged();
}

void WindowTestoIns::RButtonDown(int x, int y) {
    if (!display_) return;
    // The chosen command runs through the table, so the commit guard also applies to the context
    // menu.
    const int chosen = display_->TrackPopup({kCmdCut, kCmdCopy, kCmdPaste}, x, y);
    if (chosen) RunCommand(chosen);
}

// Painting

int WindowTestoIns::CaretX() {
    if (!display_) return 0;
    // x is the width of the text before the clamped caret, plus the margin, plus 1.
    const CStringW before(Chars().substr(0, size_t(std::clamp(caret_, 0, Length()))).c_str());
    return display_->TextWidth(before) + display_->Margin() + 1;
}

void WindowTestoIns::SelectionBand(int& left, int& width) {
    left = width = 0;
    if (!display_ || !HasSelection()) return;
    const std::u16string all = Chars();
    const int start = display_->TextWidth(CStringW(all.substr(0, size_t(GetSelectionStart())).c_str()));
    const int stop = display_->TextWidth(CStringW(all.substr(0, size_t(GetSelectionEnd())).c_str()));
    // With margin 2 and widths of 10 and 30 up to the selection's start and end, left is 14 and
    // width is 21.
    left = display_->Margin() + start + 2;
    width = stop - start + 1;
}
