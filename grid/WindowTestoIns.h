#pragma once
// The input line: the program's one text editor, across the top of the main
// window. It always shows the text of the active grid view's current cell;
// typing into the grid, F2, Alt + double click or a click into the line
// opens an edit, and ending the edit hands the text to the view, which
// validates and stores it. While an edit is open the data window offers
// every command to the editor's table first. After each typed character the
// view may propose a completion, which the editor appends selected.
//
// The model holds no window: the widget paints it through Paint's numbers
// and forwards mouse and keys; tests drive it directly.

#include "core/CStringW.h"
#include "grid/InfoPaneEditor.h"
#include "services/CellEditorProposal.h"
#include "services/CommandTable.h"

#include <functional>

class ODTView;
class WindowTestoInsDisplay;

class WindowTestoIns : public CellEditorProposal {
public:
    // Commands of the editor's table (the keys of accelerator table 2500).
    static constexpr int kCmdCopy = 2174;
    static constexpr int kCmdCut = 2172;
    static constexpr int kCmdCutToEnd = 2173;
    static constexpr int kCmdDelete = 2550;
    static constexpr int kCmdPaste = 2149;
    static constexpr int kCmdBackspace = 2548;
    static constexpr int kCmdEsc = 2549;
    static constexpr int kCmdExecute = 2553;
    static constexpr int kCmdSpace = 2576;
    static constexpr int kCmdCtrlSpace = 2577;
    static constexpr int kCmdRight = 2523;
    static constexpr int kCmdLeft = 2525;
    static constexpr int kCmdHome = 2533;
    static constexpr int kCmdEnd = 2534;
    static constexpr int kCmdWordRight = 2524;
    static constexpr int kCmdWordLeft = 2526;
    static constexpr int kCmdExtendRight = 2560;
    static constexpr int kCmdExtendLeft = 2562;
    static constexpr int kCmdExtendHome = 2570;
    static constexpr int kCmdExtendEnd = 2571;
    static constexpr int kCmdExtendWordRight = 2561;
    static constexpr int kCmdExtendWordLeft = 2563;
    // Undo and redo cancel the edit, then run in the view.
    static constexpr int kCmdUndo = 2169;
    static constexpr int kCmdRedo = 2170;
    static constexpr int kTextProtectedCell = 3013;
    // Keys that reach the line without an accelerator (its own focus).
    enum Key {
        kKeyBackspace = 8,
        kKeyEnd = 35,
        kKeyHome = 36,
        kKeyLeft = 37,
        kKeyRight = 39,
        kKeyDelete = 46
    };
    // The keypad's decimal key, as the data window remembers it.
    static constexpr int kKeyDecimal = 110;

    WindowTestoIns();
    WindowTestoIns(const WindowTestoIns&) = delete;
    WindowTestoIns& operator=(const WindowTestoIns&) = delete;
    ~WindowTestoIns() override;

    // Not owned; null: no window (nothing is painted or measured).
    void SetDisplay(WindowTestoInsDisplay* display) { display_ = display; }

    // The view's cursor hands over its cell; ignored while editing. A
    // maximum length of 0 stands for the field type's unlimited length.
    void ShowCellText(ODTView* view, const CStringW& text, int maxLength, bool readOnly);
    // The view goes away: an open edit is dropped without commit, the editor detached.
    void DetachView(const ODTView* view);
    bool StartEdit();
    bool StartEditWithText(const CStringW& text);
    // Commits through the view; false when the view refuses it or while a
    // commit runs (the command that asked is dropped).
    bool EndEdit();
    // Closes the edit without asking the view (cell commands).
    void Reset();
    void ReplaceText(const CStringW& text);
    void ReturnFromInfoPane();
    bool ExecuteCellCommand(int kind);
    // Esc: the edit closes, the view draws its cell from the table again.
    void Cancel();

    // Typing: a character and its repeat count; lastKeyDown is the data
    // window's last key (kKeyDecimal types the locale's separator for ".").
    void EvChar(char16_t ch, int repeat, int lastKeyDown = 0);
    // A key that reached the line itself; true when handled.
    bool KeyDown(int key, bool shift);
    // Mouse in the line's client coordinates.
    void LButtonDown(int x);
    void MouseMove(int x, bool inside);
    void LButtonUp();
    void LButtonDblClk(int x);
    void RButtonDown(int x, int y);

    // CellEditorProposal: the view's completion for the typed text.
    void SetProposal(const CStringW& text) override { proposal_ = text; }

    // The editor's commands, asked first while editing.
    CommandTable& GetCommandTable() { return commands_; }
    // Runs a command of the editor's table; false when it has none.
    bool RunCommand(int commandId) { return commands_.Execute(commandId); }

    bool IsEditing() const { return editing_; }
    // A commit is running: keys that arrive meanwhile (a warning it opens runs
    // the event loop) are dropped by the editor and the grid.
    static bool IsEndingEdit();
    ODTView* GetView() const { return view_; }
    const CStringW& GetText() const { return text_; }
    const CStringW& GetHandedOverText() const { return handedOver_; }
    int GetCaret() const { return caret_; }
    int GetSelectionStart() const { return anchor_ < end_ ? anchor_ : end_; }
    int GetSelectionEnd() const { return anchor_ < end_ ? end_ : anchor_; }
    bool HasSelection() const { return anchor_ != end_; }
    CStringW GetSelectedText() const;
    int GetMaxLength() const { return maxLength_; }
    bool IsReadOnly() const { return readOnly_; }
    bool IsCompletionSelected() const { return completionSelected_; }
    bool IsCaretInInfoPane() const { return caretInInfoPane_; }
    const CStringW& GetProposal() const { return proposal_; }
    // The character index nearest to x (client coordinates).
    int IndexAt(int x);
    // The caret's x in the line, and the selection's inverted band.
    int CaretX();
    void SelectionBand(int& left, int& width);
    InfoPaneEditor& InfoPaneLink() { return link_; }
    void Repaint();

private:
    class Link : public InfoPaneEditor {
    public:
        explicit Link(WindowTestoIns& editor) : editor_(editor) {}
        void ReplaceText(const CStringW& text) override { editor_.ReplaceText(text); }
        void EndEdit() override { editor_.EndEdit(); }
        bool ExecuteCellCommand() override { return editor_.ExecuteCellCommand(1); }
        void ReturnFocus() override { editor_.ReturnFromInfoPane(); }

    private:
        WindowTestoIns& editor_;
    };

    void RegisterCommands();
    void Open();
    void NotifyTextChanged();
    void CompleteFromProposal();
    void NotifyView();
    // Removes the selection; to the clipboard when cut.
    void DeleteSelection(bool toClipboard);
    void Insert(const std::u16string& text);
    void MoveCaret(int to, bool extend);
    int NextWord(int from) const;
    int PreviousWord(int from) const;
    bool IsWordChar(int index) const;
    int Length() const { return int(text_.GetLength()); }
    std::u16string Chars() const { return std::u16string(text_.Characters()); }
    void SetChars(const std::u16string& chars);
    void CopySelection();
    void Backspace();
    void CutToEnd();
    void Paste();
    void DeleteKey();
    void Space();
    void Right(bool extend);
    void HideCaret();

    WindowTestoInsDisplay* display_ = nullptr;
    ODTView* view_ = nullptr;
    bool mouseSelecting_ = false;
    CStringW text_;
    CStringW handedOver_;
    int anchor_ = 0;
    int end_ = 0;
    int caret_ = 0;
    int maxLength_ = 0;
    bool readOnly_ = true;
    bool editing_ = false;
    bool caretInInfoPane_ = false;
    bool completionSelected_ = false;
    CStringW proposal_;
    CommandTable commands_;
    Link link_{*this};
};

// The program's input line (not owned); null while there is none.
WindowTestoIns* GetCellEditor();
WindowTestoIns* SetCellEditor(WindowTestoIns* editor);
