/*
 * Builds on the grid view fixture by swapping process-wide services for test ones and restoring
 * them afterwards. The constructor installs the module text source, this message manager, the cell
 * editor and its proposal target, keeping each previous one. The destructor puts them back in
 * reverse order, after detaching the window and dropping the document. Tests send commands through
 * Run, which routes them between the input line and the view's command table. The logic's vectors
 * then show what reached the file kind's side.
 */
#pragma once
// What the editing tests share: a grid view of the ledger in a recording
// host, the document's active window, a logic that records what the grid
// tells it and answers as a test sets it, the message manager, a recording
// clipboard and the input line with a display of fixed metrics (every
// character 6 pixels, the text from x = 40).

#include "ViewTestSupport.h"

#include "core/LangString.h"
#include "core/LanguageModules.h"
#include "document/OrvCartella.h"
#include "grid/WindowTestoIns.h"
#include "grid/WindowTestoInsDisplay.h"
#include "platform/test/RecordingClipboard.h"
#include "services/CellCommandRequest.h"
#include "services/MsgMgr.h"
#include "services/SorgenteCopy.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The grid's side of a file kind's logic, recorded.
class GridLogic : public OrvAction {
public:
    explicit GridLogic(OrvCartella* document) : OrvAction(document, nullptr) {}

    // Any text except exactly "bad" is accepted, so a test can force a refused entry; onValidate
    // runs before the check so a test can count or react to every validation.
    bool ValidateCellText(int, int, CStringW& text) override {
        if (onValidate) onValidate();
        return text != CStringW(u"bad");
    }
    void DrillDown(OrvDataWindow*, int, int row, int column) override { drillDowns.push_back({row, column}); }
    void OnCellCommitted(OrvDataWindow*, int, int row, int column) override {
        commits.push_back({row, column});
    }
    // After recording the text, a non-empty proposal is passed to the installed proposal target,
    // if any, which in this fixture is the editor itself.
    void CellEdited(int, int, int, const CStringW& text) override {
        edited.push_back(text);
        if (proposal.HasText())
            if (CellEditorProposal* editor = GetCellEditorProposal()) editor->SetProposal(proposal);
    }
    // Every request is recorded, including refused ones; with no cellCommand set, the command
    // counts as not handled.
    bool ExecuteCellCommand(CellCommandRequest& request) override {
        requests.push_back(request);
        return cellCommand ? cellCommand(request) : false;
    }

    struct Cell {
        int row;
        int column;
        bool operator==(const Cell& o) const { return row == o.row && column == o.column; }
    };
    std::vector<Cell> drillDowns;
    std::vector<Cell> commits;
    std::vector<CStringW> edited;
    std::vector<CellCommandRequest> requests;
    std::function<bool(CellCommandRequest&)> cellCommand;
    std::function<void()> onValidate;
    CStringW proposal;
};

// The input line's window with fixed metrics.
class FixedEditorDisplay : public WindowTestoInsDisplay {
public:
    static constexpr int kCharWidth = 6;
    static constexpr int kMargin = 40;
    // Width is simply length times 6, so a three-character text measures 18 pixels and the caret
    // positions a test expects can be worked out by hand.
    int TextWidth(const CStringW& text) override { return int(text.GetLength()) * kCharWidth; }
    int Margin() const override { return kMargin; }
    int ClientWidth() const override { return 600; }
    void Beep() override { ++beeps; }
    void Repaint() override { ++repaints; }
    // Records the command ids offered and returns whatever the test put in chosen, 0 unless set.
    int TrackPopup(const std::vector<int>& commands, int, int) override {
        popup = commands;
        return chosen;
    }
    int beeps = 0;
    int repaints = 0;
    std::vector<int> popup;
    int chosen = 0;
};

class GridEditFixture : public GridViewFixture {
protected:
    GridEditFixture() {
        // The program's own texts: messages without a text are not kept.
        CreateLanguageModules();
        previousTexts_ = InstallTextSource(&GetModuleTextSource());
        // SetMsgMgr returns the manager it replaces, which is kept so the destructor can reinstall
        // it.
        previousMessages_ = SetMsgMgr(&messages);
        messages.SetCommandMode(true);
        // After SetAction the document owns the logic; the raw pointer kept here is only valid
        // while grid.document lives.
        auto made = std::make_unique<GridLogic>(grid.document.get());
        logic = made.get();
        grid.document->SetAction(std::move(made));
        grid.windows.Add(&window);
        grid.document->SetActiveWindow(&window);
        editor.SetDisplay(&display);
        // One editor object serves both as the cell editor and as the proposal target that
        // GridLogic::CellEdited looks up.
        previousEditor_ = SetCellEditor(&editor);
        previousProposal_ = SetCellEditorProposal(&editor);
    }
    // Removing the window and resetting the document also destroys the GridLogic that logic points
    // at. The views are deleted next and the hooks restored in reverse order of installation. The
    // copy source, which a test may have set, is cleared.
    ~GridEditFixture() override {
        grid.windows.Remove(&window);
        grid.document.reset();
        grid.views.DeleteAll();
        SetCellEditorProposal(previousProposal_);
        SetCellEditor(previousEditor_);
        SetCopySource(nullptr);
        SetMsgMgr(previousMessages_);
        InstallTextSource(previousTexts_);
    }

    // While editing, a command the input line handles goes to it. Any other command first ends the
    // edit, and if ending is refused the command is not run and false is returned.
    bool Run(ODTView* view, int command) {
        if (editor.IsEditing() && editor.GetCommandTable().HasHandler(command))
            return editor.RunCommand(command);
        if (editor.IsEditing() && !editor.EndEdit()) return false;
        return view->GetCommandTable().Execute(command);
    }
    CommandState Query(ODTView* view, int command) {
        CommandState state;
        view->GetCommandTable().Enable(command, state);
        return state;
    }
    // Each character becomes its own EvChar call, so typed text goes down the same path as single
    // keystrokes.
    void Type(ODTView* view, const char16_t* text) {
        for (const char16_t* p = text; *p; ++p)
            view->EvChar(*p, 1);
    }
    // Walks from the highest index down to 0, so the ids come out in reverse of the manager's
    // index order.
    std::vector<int> ReportedIds() const {
        std::vector<int> ids;
        for (int i = messages.GetCount() - 1; i >= 0; --i)
            ids.push_back(messages.GetMessage(i)->helpId);
        return ids;
    }
    CStringW Cell(ODTabDati* table, int row, int column) {
        CStringW text;
        table->GetCellText(row, column, text);
        return text;
    }

    MsgMgr messages;
    RecordingClipboard clipboard;
    FixedEditorDisplay display;
    WindowTestoIns editor;
    // Non-owning; it points at the logic the document owns and is set in the constructor.
    GridLogic* logic = nullptr;

private:
    MsgMgr* previousMessages_ = nullptr;
    WindowTestoIns* previousEditor_ = nullptr;
    CellEditorProposal* previousProposal_ = nullptr;
    const TextSource* previousTexts_ = nullptr;
};
