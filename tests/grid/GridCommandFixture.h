#pragma once
// What the grid command tests share (rows, clipboard, table-wide commands,
// search, rows as text): the editing fixture with undo on, a scripted prompt
// service, a message manager that shows messages (so count boxes and dialogs
// are asked) and helpers to select, run and read.

#include "EditTestSupport.h"

#include "document/OperazioneUndo.h"
#include "document/PromptService.h"
#include "document/StoriaUndo.h"
#include "services/MessageRecord.h"
#include "services/MessageWindow.h"

#include <initializer_list>
#include <string>
#include <vector>

// Keeps the message manager out of silent mode, so dialogs can be asked.
class ShowingMessageWindow : public MessageWindow {
public:
    void AddLine(const CStringW&) override {}
    void DeleteLine(int) override {}
    void ClearLines() override {}
    void ForgetManager() override {}
    int ShowWarningDialog(const MessageRecord& record, bool&) override {
        boxes.push_back(record.helpId);
        return 0;
    }
    void OpenUnitAt(const DataUnitRef&, int, int) override {}
    void OpenHelpTopic(int) override {}
    // The text id of each warning box shown.
    std::vector<int> boxes;
};

class GridCommandFixture : public GridEditFixture {
protected:
    static constexpr int kText = GridDocument::kTextColumn;
    static constexpr int kAmount = GridDocument::kAmountColumn;

    GridCommandFixture() {
        messages.SetCommandMode(false);
        messages.SetWindow(&showing_);
        previousPrompts_ = SetPromptService(&prompts);
        grid.document->GetUndoHistory().SetMaximum(20);
    }
    ~GridCommandFixture() override {
        SetPromptService(previousPrompts_);
        messages.SetWindow(nullptr);
    }

    // Rows first..last in every column, as by their row headers.
    static void SelectRows(ODTView* view, int first, int last) {
        view->GetSelection().Set(Posizione(first, 0), true, false);
        view->GetSelection().SetEnd(Posizione(last, 0));
    }
    static void SelectBlock(ODTView* view, int row1, int column1, int row2, int column2) {
        view->GetSelection().Set(Posizione(row1, column1), false, false);
        view->GetSelection().SetEnd(Posizione(row2, column2));
    }
    std::vector<std::u16string> Column(ODTabDati* table, int column) {
        std::vector<std::u16string> out;
        for (int i = 0; i < table->GetRowCount(); ++i)
            out.push_back(std::u16string(Cell(table, i, column).Characters()));
        return out;
    }
    StoriaUndo& History() { return grid.document->GetUndoHistory(); }
    int TopUndoName() { return History().TopUndo() ? History().TopUndo()->GetName() : 0; }
    int LastReported() {
        const std::vector<int> ids = ReportedIds();
        return ids.empty() ? 0 : ids.back();
    }

    const std::vector<int>& BoxesShown() const { return showing_.boxes; }

    PromptService prompts;

private:
    ShowingMessageWindow showing_;
    PromptService* previousPrompts_ = nullptr;
};
