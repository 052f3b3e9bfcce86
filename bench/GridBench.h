#pragma once
// What the grid's timing programs share: the screen objects a Qt grid host
// paints with, a data window around one view, a ledger table of four columns
// in a shown host of 1920 x 1080, and the timing helpers.

#include "core/CoreGlobals.h"
#include "core/Utf8.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/FieldTypeInfo.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OrvAction.h"
#include "document/OrvCartella.h"
#include "document/PromptService.h"
#include "grid/DrawingSet.h"
#include "grid/FontCache.h"
#include "grid/GridDataWindow.h"
#include "grid/GridViewList.h"
#include "grid/GridWindowList.h"
#include "grid/ODTView.h"
#include "platform/qt/QtGridHost.h"
#include "platform/qt/QtImageCanvas.h"
#include "platform/qt/QtSystemColours.h"
#include "services/MessageWindow.h"
#include "services/MsgMgr.h"
#include "services/ProgramSettings.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace gridbench {

inline constexpr int kWidth = 1920;
inline constexpr int kHeight = 1080;
// Column numbers of the ledger, from the first.
inline constexpr int kFirstColumn = 1000;
inline constexpr int kDescriptionColumn = kFirstColumn;
inline constexpr int kDebitColumn = kFirstColumn + 1;
inline constexpr int kCreditColumn = kFirstColumn + 2;
inline constexpr int kDateColumn = kFirstColumn + 3;

// The screen canvas, colours and fonts the grid paints with, and the view and
// window lists, installed for the program's run and taken down at its end.
struct Screen {
    Screen() : canvas(1, 1, 96) {
        InstallSystemColours(&colours);
        InstallScreenCanvas(&canvas.GetCanvas());
        ProgramSettings settings;
        settings.guiFontName = CStringW(u"DejaVu Sans");
        settings.FontName = CStringW(u"DejaVu Sans");
        SetScreenFontSettings(CStringW(u"DejaVu Sans"), 100);
        SetScreenDrawingSet(std::make_unique<DrawingSet>(canvas.GetCanvas(), false, 100, settings));
        SetViewList(&views);
        SetWindowList(&windows);
    }
    ~Screen() {
        SetViewList(nullptr);
        SetWindowList(nullptr);
        ScreenFontCache().Clear();
        SetScreenDrawingSet(nullptr);
        InstallScreenCanvas(nullptr);
        InstallSystemColours(nullptr);
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    QtSystemColours colours;
    QtImageCanvas canvas;
    GridViewList views;
    GridWindowList windows;
};

class BenchWindow : public GridDataWindow {
public:
    BenchWindow(GridHost& host, OrvCartella* document) : host_(host), document_(document) {}
    GridHost& Host() override { return host_; }
    OrvCartella* GetDocument() const override { return document_; }
    OrvDataView* GetCurrentView() const override { return current; }
    void GetPlacement(DataWindowPlacement& out) const override { out = DataWindowPlacement(); }
    bool OpenDataUnit(const DataUnitPosition&) override { return false; }
    void Notify(int, int, int) override {}
    void DetachDocument() override { document_ = nullptr; }
    int GetWindowNumber() const override { return 0; }
    void SetWindowNumber(int) override {}
    const void* GetFrame() const override { return nullptr; }

    OrvDataView* current = nullptr;

private:
    GridHost& host_;
    OrvCartella* document_;
};

// Keeps the message manager out of silent mode so the dialogs are asked.
class Listening : public MessageWindow {
public:
    void AddLine(const CStringW&) override {}
    void DeleteLine(int) override {}
    void ClearLines() override {}
    void ForgetManager() override {}
    int ShowWarningDialog(const MessageRecord&, bool&) override { return 0; }
    void OpenUnitAt(const DataUnitRef&, int, int) override {}
    void OpenHelpTopic(int) override {}
};

// The message manager and a scripted prompt service, installed for the
// program's run: the commands ask their dialogs through them.
struct Asking {
    Asking() {
        messages.SetWindow(&listening);
        SetMsgMgr(&messages);
        SetPromptService(&prompts);
    }
    ~Asking() {
        SetPromptService(nullptr);
        SetMsgMgr(nullptr);
        messages.SetWindow(nullptr);
    }
    Asking(const Asking&) = delete;
    Asking& operator=(const Asking&) = delete;

    Listening listening;
    MsgMgr messages;
    PromptService prompts;
};

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <class Fn> double Millis(Fn fn) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline const char16_t* AmountText(int i) {
    static const char16_t* const kTexts[] = {u"1234.50", u"-12.25", u"", u"99999.99", u"0.05"};
    return kTexts[i % 5];
}

// How the ledger's rows are filled: the debit amounts repeat five texts, or
// they are drawn from a fixed seed (for sorting) and one row in a hundred reads
// "Matched" (for searching and extracting).
enum class LedgerRows { kRepeating, kSeeded };

inline ODTabDati* MakeLedger(OrvCartella& document, int rows, LedgerRows fill) {
    auto table = std::make_unique<ODTabDati>(&document, 100);
    table->SetName(CStringW(u"Ledger"));
    table->SetShown(true);
    ColonnaList view;
    view.SetViewNumber(1);
    view.SetViewName(CStringW(u"Base"), false);
    FieldTypeInfo amountType(FieldTypeInfo::kAmount);
    amountType.Decimals = 2;
    view.InsertColumn(ColumnRecord(CStringW(u"Description"), kDescriptionColumn,
                                   FieldTypeInfo(FieldTypeInfo::kString), 600),
                      -1);
    view.InsertColumn(ColumnRecord(CStringW(u"Debit"), kDebitColumn, amountType, 300), -1);
    view.InsertColumn(ColumnRecord(CStringW(u"Credit"), kCreditColumn, amountType, 300), -1);
    view.InsertColumn(ColumnRecord(CStringW(u"Date"), kDateColumn, FieldTypeInfo(FieldTypeInfo::kDate), 250),
                      -1);
    table->GetViews().SetView(view);
    RigaList& list = table->GetRows();
    const bool seeded = fill == LedgerRows::kSeeded;
    unsigned seed = 7;
    for (int i = 0; i < rows; ++i) {
        RowRecord row;
        const std::string text =
            (seeded && i % 100 == 37 ? "Matched supplies, invoice " : "Office supplies, invoice ") +
            std::to_string(i + 1);
        row.SetCellText(kDescriptionColumn, Utf8ToText(text.c_str()));
        if (seeded) {
            seed = seed * 1103515245u + 12345u;
            const std::string amount = std::to_string(seed % 1000000) + "." + std::to_string(10 + seed % 90);
            row.SetCellText(kDebitColumn, Utf8ToText(amount.c_str()));
        } else {
            row.SetCellText(kDebitColumn, CStringW(AmountText(i)));
        }
        row.SetCellText(kCreditColumn, CStringW(AmountText(i + 2)));
        row.SetCellText(kDateColumn, CStringW(u"20240115"));
        list.Append(row, true);
    }
    ODTabDati* raw = table.get();
    document.AddUnit(std::move(table));
    return raw;
}

// A document with the ledger in a shown grid host, the cursor in the middle.
struct Bench {
    Bench(int rows, LedgerRows fill, Screen& screen)
        : descriptor(100, 110, 100), document(descriptor), window(host, &document), screen_(screen) {
        document.SetAction(std::make_unique<OrvAction>(&document, &descriptor));
        table = MakeLedger(document, rows, fill);
        host.resize(kWidth, kHeight);
        auto owned = std::make_unique<ODTView>(table, &window);
        view = owned.get();
        screen_.views.Add(std::move(owned));
        screen_.windows.Add(&window);
        document.SetActiveWindow(&window);
        window.current = view;
        host.SetClient(view);
        host.show();
        QApplication::processEvents();
        DataUnitPosition at;
        at.unitId = table->GetUnitId();
        at.row = rows / 2;
        at.column = 1;
        view->ShowAt(at);
        host.repaint();
    }
    ~Bench() {
        host.SetClient(nullptr);
        screen_.views.DeleteAll();
        screen_.windows.Remove(&window);
    }
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    NewFileDescriptor descriptor;
    OrvCartella document;
    QtGridHost host;
    BenchWindow window;
    ODTabDati* table = nullptr;
    ODTView* view = nullptr;

private:
    Screen& screen_;
};

} // namespace gridbench
