/*
 * Supplies test doubles and a fixture for the option-sheet tests: a message window that does
 * nothing, a data window that reports its document, and a window list that knows at most one shown
 * window. It also supplies a prompt service that records each file request before its base class
 * answers it. ExportSheetFixture installs these over ExportFixture in SetUp and makes the stub the
 * document's active window. TearDown puts the previous window list and prompt service back in the
 * reverse order and detaches the message window before the base teardown.
 */
#pragma once
// What the option-sheet tests need beside the export fixture: a message
// window that keeps the manager answering, one active data window, and a
// prompt service that records every file dialog it is asked.

#include "ExportFixture.h"

#include "document/OrvDataWindow.h"
#include "document/PromptService.h"
#include "document/WindowList.h"
#include "services/MessageWindow.h"

#include <memory>
#include <vector>

namespace exporttest {

class QuietMessageWindow : public MessageWindow {
public:
    void AddLine(const CStringW&) override {}
    void DeleteLine(int) override {}
    void ClearLines() override {}
    void ForgetManager() override {}
    // Answers every warning with kNoOwner and leaves the bool untouched.
    int ShowWarningDialog(const MessageRecord&, bool&) override { return kNoOwner; }
    void OpenUnitAt(const DataUnitRef&, int, int) override {}
    void OpenHelpTopic(int) override {}
};

class StubDataWindow : public OrvDataWindow {
public:
    explicit StubDataWindow(OrvCartella* document) : document_(document) {}
    OrvCartella* GetDocument() const override { return document_; }
    OrvDataView* GetCurrentView() const override { return nullptr; }
    void GetPlacement(DataWindowPlacement&) const override {}
    // Reports success for any unit without opening anything.
    bool OpenDataUnit(const DataUnitPosition&) override { return true; }

private:
    OrvCartella* document_;
};

class OneWindowList : public WindowList {
public:
    // A null window never counts, even while `shown` is null.
    bool Contains(const OrvDataWindow* window) const override { return window && window == shown; }
    void NotifyDocumentWindows(OrvCartella*, int, int, int) override {}
    void DetachDocumentWindows(OrvCartella*) override {}
    OrvDataWindow* FindByDocument(const OrvCartella* document) const override {
        // Matches only when the shown window's document is the one asked for; a test sets `shown`
        // to null to make every lookup fail.
        return shown && shown->GetDocument() == document ? shown : nullptr;
    }
    OrvDataWindow* shown = nullptr;
};

class RecordingPrompts : public PromptService {
public:
    std::vector<FileChoice> fileDialogs;

protected:
    bool DoChooseFile(const FileChoice& request, CStringW& path) override {
        fileDialogs.push_back(request);
        // Records the request before delegating, so cancelled choices are recorded too; the base
        // class gives the scripted answer.
        return PromptService::DoChooseFile(request, path);
    }
};

// The export fixture with the document shown in an active window and the
// prompts answering from their script.
class ExportSheetFixture : public ExportFixture {
protected:
    void SetUp() override {
        ExportFixture::SetUp();
        messages.SetWindow(&messageWindow_);
        previousPrompts_ = SetPromptService(&prompts);
        previousWindows_ = SetWindowList(&windows);
        // The fixture owns the window, so it outlives the document's pointer to it for the whole
        // test.
        window_ = std::make_unique<StubDataWindow>(document);
        windows.shown = window_.get();
        document->SetActiveWindow(window_.get());
    }
    void TearDown() override {
        // Restores in the reverse order of SetUp, before the base fixture tears down.
        SetWindowList(previousWindows_);
        SetPromptService(previousPrompts_);
        messages.SetWindow(nullptr);
        ExportFixture::TearDown();
    }

    RecordingPrompts prompts;
    OneWindowList windows;

private:
    QuietMessageWindow messageWindow_;
    std::unique_ptr<StubDataWindow> window_;
    PromptService* previousPrompts_ = nullptr;
    WindowList* previousWindows_ = nullptr;
};

} // namespace exporttest
