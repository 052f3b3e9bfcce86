/*
 * Gives each test a document wired to recording fakes instead of the program-wide services. SetUp
 * installs the fixture's message manager, view list and window list, keeping whatever each setter
 * returns so TearDown can put it back. It then builds the document from a descriptor and hands it
 * a FakeLogic, keeping a raw pointer for the test. Views live inside RecordingViewList, which
 * passes a unit's notifications only to that unit's views. MakeTable gives the document a ready
 * table and returns a pointer that stays valid while the document owns the table.
 */
#pragma once
// A document to test against: a FakeLogic as its logic, a parameter table,
// and recording stand-ins for the program-wide view and window lists and the
// message manager, installed for the test's lifetime.

#include "FakeLogic.h"

#include "services/MsgMgr.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/FieldTypeInfo.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/OrvDataView.h"
#include "document/OrvDataWindow.h"
#include "document/ViewList.h"
#include "document/WindowList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// A view that keeps what it was told.
class FakeView : public OrvDataView {
public:
    // The grid flag is fixed for the view's life and is all that IsGridView reports.
    FakeView(OrvDataUnit* unit, OrvDataWindow* window, bool grid) : OrvDataView(unit, window), grid_(grid) {}
    // Each call is appended in arrival order, so a test can compare the whole sequence against
    // brace-listed Notes.
    void Notify(int kind, int a, int b) override { notes.push_back({kind, a, b}); }
    void GetPosition(DataUnitPosition& out) const override { out = position; }
    bool IsGridView() const override { return grid_; }
    Posizione GetCursorPosition() const override { return cursor; }
    // Placing and visible moving go to separate lists so a test can tell which one the code under
    // test chose.
    void PlaceCursor(int row, int column) override { placed.push_back(Posizione(row, column)); }
    void MoveCursorVisibly(int row, int column) override { moved.push_back(Posizione(row, column)); }

    struct Note {
        int kind;
        int a;
        int b;
        bool operator==(const Note&) const = default;
    };
    std::vector<Note> notes;
    DataUnitPosition position;
    // Starts at (-1, -1) until a test sets a cursor.
    Posizione cursor{-1, -1};
    std::vector<Posizione> placed;
    std::vector<Posizione> moved;

private:
    bool grid_;
};

// The program-wide view list: owns its views, as the grid's list does, and
// records every notification it passes on.
class RecordingViewList : public ViewList {
public:
    struct Note {
        int unitId;
        int kind;
        int a;
        int b;
        bool operator==(const Note&) const = default;
    };

    // The list keeps ownership; the returned pointer dangles once DeleteViewsOfUnit removes that
    // unit's views or the list is destroyed.
    FakeView* AddView(OrvDataUnit* unit, OrvDataWindow* window, bool grid = true) {
        views_.push_back(std::make_unique<FakeView>(unit, window, grid));
        return views_.back().get();
    }
    void NotifyUnitViews(OrvDataUnit* unit, int kind, int a, int b) override {
        // A unit that has view notification turned off gets nothing recorded and nothing
        // delivered, so notes hold only delivered notifications.
        if (!unit->IsNotifyViews()) return;
        notes.push_back({unit->GetUnitId(), kind, a, b});
        // Every view of the unit is told, in the order the views were added.
        for (auto& view : views_)
            if (view->GetUnit() == unit) view->Notify(kind, a, b);
    }
    // Document-wide notifications are only recorded; no view is told.
    void NotifyDocumentViews(OrvCartella* document) override { documentNotes.push_back(document); }
    void DeleteViewsOfUnit(OrvDataUnit* unit) override {
        // Erasing destroys the FakeView objects themselves.
        std::erase_if(views_, [&](const auto& view) { return view->GetUnit() == unit; });
    }
    OrvDataView* FindView(const OrvDataUnit* unit, const OrvDataWindow* window) const override {
        // Returns the first view that matches both unit and window, or null.
        for (const auto& view : views_)
            if (view->GetUnit() == unit && view->GetWindow() == window) return view.get();
        return nullptr;
    }
    OrvDataView* FindViewById(uint64_t id) const override {
        for (const auto& view : views_)
            if (view->GetViewId() == id) return view.get();
        return nullptr;
    }
    int CountViews() const { return int(views_.size()); }
    // Notifications of one unit, in order.
    std::vector<Note> NotesOf(int unitId) const {
        std::vector<Note> out;
        for (const Note& note : notes)
            if (note.unitId == unitId) out.push_back(note);
        return out;
    }

    std::vector<Note> notes;
    std::vector<OrvCartella*> documentNotes;

private:
    std::vector<std::unique_ptr<FakeView>> views_;
};

class FakeWindow : public OrvDataWindow {
public:
    explicit FakeWindow(OrvCartella* document) : document_(document) {}
    OrvCartella* GetDocument() const override { return document_; }
    OrvDataView* GetCurrentView() const override { return current; }
    void GetPlacement(DataWindowPlacement& out) const override { out = placement; }
    // Opening a unit from a window always fails here.
    bool OpenDataUnit(const DataUnitPosition&) override { return false; }

    OrvDataView* current = nullptr;
    DataWindowPlacement placement;

private:
    OrvCartella* document_;
};

class RecordingWindowList : public WindowList {
public:
    struct Note {
        OrvCartella* document;
        int code;
    };
    // Only windows that a test pushed into the public vector count as present.
    bool Contains(const OrvDataWindow* window) const override {
        return std::find(windows.begin(), windows.end(), window) != windows.end();
    }
    // The two trailing ints are dropped; only the document and code are kept.
    void NotifyDocumentWindows(OrvCartella* document, int code, int, int) override {
        notes.push_back({document, code});
    }
    // Detaching is only recorded; the window stays in the vector.
    void DetachDocumentWindows(OrvCartella* document) override { detached.push_back(document); }
    OrvDataWindow* FindByDocument(const OrvCartella* document) const override {
        for (OrvDataWindow* window : windows)
            if (window->GetDocument() == document) return window;
        return nullptr;
    }

    std::vector<OrvDataWindow*> windows;
    std::vector<Note> notes;
    std::vector<OrvCartella*> detached;
};

class DocumentFixture : public ::testing::Test {
protected:
    // Columns of the tables MakeTable builds.
    static constexpr int kTextColumn = 1010;
    static constexpr int kAmountColumn = 1020;
    static constexpr int kKeyColumn = 1030;
    static constexpr int kTableId = 100;

    void SetUp() override {
        // Each setter's result is kept and restored in TearDown in the reverse order.
        previousMessages_ = SetMsgMgr(&messages);
        previousViews_ = SetViewList(&views);
        previousWindows_ = SetWindowList(&windows);
        NewFileDescriptor descriptor(100, 110, 100);
        document = std::make_unique<OrvCartella>(descriptor);
        // The base data's file type is copied from the same descriptor the document was built
        // from.
        document->GetBaseData().fileType = descriptor.fileType;
        auto fake = std::make_unique<FakeLogic>(document.get());
        // The raw pointer is taken before ownership moves into the document and stays valid only
        // while the document lives.
        logic = fake.get();
        document->SetAction(std::move(fake));
        document->EnsureParameterTable();
    }

    void TearDown() override {
        // The document is destroyed first, while the recording fakes are still installed, so
        // anything it reports while closing reaches them rather than the restored services.
        document.reset();
        SetWindowList(previousWindows_);
        SetViewList(previousViews_);
        SetMsgMgr(previousMessages_);
    }

    // A saved table of the document with a text, an amount and a key column
    // and rows "r0".."r<n-1>" in the text column, keys "k0".."k<n-1>".
    ODTabDati* MakeTable(int rows, int id = kTableId) {
        auto table = std::make_unique<ODTabDati>(document.get(), id);
        table->SetName(CStringW(u"Accounts"));
        table->SetSaveRows(true);
        table->SetSaveStructure(true);
        table->SetShown(true);
        ColonnaList view;
        view.SetViewNumber(1);
        view.InsertColumn(
            ColumnRecord(CStringW(u"Text"), kTextColumn, FieldTypeInfo(FieldTypeInfo::kString), 100), -1);
        view.InsertColumn(ColumnRecord(CStringW(u"Amount"), kAmountColumn, AmountType(), 100), -1);
        view.InsertColumn(
            ColumnRecord(CStringW(u"Key"), kKeyColumn, FieldTypeInfo(FieldTypeInfo::kString), 100), -1);
        table->GetViews().SetView(view);
        table->SetKeyColumn(kKeyColumn);
        // With rows = 2 the table gets "r0"/"k0" and "r1"/"k1"; amount cells are left unset.
        for (int i = 0; i < rows; ++i) {
            RowRecord row;
            row.SetCellText(kTextColumn, Text("r", i));
            row.SetCellText(kKeyColumn, Text("k", i));
            table->GetRows().Append(row, true);
        }
        // The pointer is taken before AddUnit moves ownership of the table into the document.
        ODTabDati* raw = table.get();
        document->AddUnit(std::move(table));
        return raw;
    }

    static FieldTypeInfo AmountType() {
        FieldTypeInfo type(FieldTypeInfo::kAmount);
        // The amount column shows two decimals.
        type.Decimals = 2;
        return type;
    }

    static CStringW Text(const char* prefix, int number) {
        // Text("r", 3) gives "r3"; each byte is widened on its own, so this only suits ASCII
        // prefixes.
        const std::string s = prefix + std::to_string(number);
        return CStringW(std::u16string(s.begin(), s.end()).c_str());
    }

    static std::u16string Cell(const ODTabDati* table, int row, int column) {
        CStringW out;
        // The cell text comes back through out and is copied into a u16string so tests can compare
        // it with u"" literals.
        table->GetCellText(row, column, out);
        return std::u16string(out.Characters());
    }

    // The message manager's newest message, or null.
    const MessageRecord* LastMessage() const { return messages.GetMessage(0); }

    MsgMgr messages;
    RecordingViewList views;
    RecordingWindowList windows;
    std::unique_ptr<OrvCartella> document;
    // Stays null until SetUp has run, and is owned by the document.
    FakeLogic* logic = nullptr;

private:
    // These hold the services that were installed before SetUp, so TearDown can put them back.
    MsgMgr* previousMessages_ = nullptr;
    ViewList* previousViews_ = nullptr;
    WindowList* previousWindows_ = nullptr;
};
