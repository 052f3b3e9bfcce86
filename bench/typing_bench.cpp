// Timing of the info pane's lists while the user types, LimitSmartFill 0
// (no row limit), on a double-entry file with 100,000 and then 200,000
// transactions and 1,000 accounts:
//
//   description  one keystroke "SA" in a Description cell: the index over
//                every transaction description (linear: 200,000 rows at
//                most 2.2 times 100,000)
//   account      one keystroke "10" in AccountDebit (the Accounts rows)
//   previous     the same description keystroke with the previous year's
//                file (50,000 transactions) taken over: the first keystroke
//                opens it, the others reuse its rows; the file is deleted
//                after the first keystroke, so a later one that opened it
//                again would report it missing.
//
// Processor time in milliseconds, best of several runs.
#include "CpuTiming.h"
#include "accounting/AccountingKinds.h"
#include "accounting/ContDoppia.h"
#include "core/CStringW.h"
#include "core/CoreGlobals.h"
#include "core/FileUtils.h"
#include "core/ListaContCampo.h"
#include "core/StruCampiChiaviSort.h"
#include "core/Utf8.h"
#include "document/DocumentList.h"
#include "document/DocumentSaver.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "services/InfoPane.h"
#include "services/MsgMgr.h"
#include "services/ProgramSettings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

constexpr int kSmall = 100000;
constexpr int kLarge = 200000;
constexpr int kPrevious = 50000;
constexpr int kAccounts = 1000;
constexpr int kRounds = 5;
constexpr int kDescription = 1012;
constexpr int kDebit = 1350;

// A pane that keeps and sorts its list, as the window's does.
class BenchPane : public InfoPane {
public:
    void Clear() override { choices.Assign(ListaContCampo()); }
    void SetMode(int) override {}
    void AddEntry(int, int, int, const CStringW&, bool, const CStringW&) override {}
    void AddLinkedEntry(int, const CStringW&, const CStringW&, const CStringW&) override {}
    void AddRedEntry(int, const CStringW&, int) override {}
    void AddBlueEntry(int, const CStringW&, int) override {}
    void AddRedTextEntry(int, const CStringW&, const CStringW&) override {}
    void AddBlueTextEntry(int, const CStringW&, const CStringW&) override {}
    void AddChoice(const ContCampo& entry) override { choices.Add(entry); }
    void SetChoices(const ListaContCampo& entries) override { choices.Assign(entries); }
    CStringW SortEntries() override {
        StruCampiChiaviSort byShown;
        byShown.key[0] = 8;
        choices.Sort(byShown);
        return CStringW();
    }
    ListaContCampo choices;
};

void FillTransactions(ODTabDati* table, int count, const char* word) {
    RigaList rows;
    for (int i = 0; i < count; ++i) {
        RowRecord row;
        // One description in fifty matches "SA".
        const std::string text = (i % 50 == 0 ? "Sales " : std::string(word)) + std::to_string(i);
        row.SetCellText(kDescription, Utf8ToText(text));
        row.SetCellText(1010, CStringW(u"20240115"));
        rows.Append(row, true);
    }
    table->ReplaceAllRows(rows);
}

ContDoppia* NewFile(DocumentList& list, int transactions, const char* word) {
    OrvCartella* document = list.NewDocument(NewFileDescriptor(100, 110, 100), false);
    auto* logic = document ? dynamic_cast<ContDoppia*>(document->GetAction()) : nullptr;
    if (!logic) return nullptr;
    RigaList accounts;
    for (int i = 0; i < kAccounts; ++i) {
        RowRecord row;
        row.SetCellText(1011, Utf8ToText(std::to_string(1000 + i)));
        row.SetCellText(1012, Utf8ToText("Account " + std::to_string(i)));
        accounts.Append(row, true);
    }
    logic->GetAccounts()->ReplaceAllRows(accounts);
    FillTransactions(logic->GetTransactions(), transactions, word);
    return logic;
}

double Best(const std::function<void()>& work) {
    double best = 1e18;
    for (int r = 0; r < kRounds; ++r)
        best = std::min(best, Time(work));
    return best;
}

} // namespace

int main() {
    InitCoreGlobals();
    ProgramSettings settings;
    settings.LimitSmartFill = 0;
    DocumentList list(&settings);
    SetDocumentHost(&list);
    SetDocumentList(&list);
    MsgMgr messages;
    SetMsgMgr(&messages);
    BenchPane pane;
    SetInfoPane(&pane);
    RegisterAccountingKinds();

    char folderPattern[] = "/tmp/orv-typing-bench-XXXXXX";
    if (!mkdtemp(folderPattern)) return 1;
    const std::string folder = folderPattern;

    std::printf("%-12s %10s %10s %8s\n", "list", "100,000", "200,000", "ratio");
    double description[2] = {0, 0};
    double account[2] = {0, 0};
    int listed = 0;
    for (int size = 0; size < 2; ++size) {
        ContDoppia* logic = NewFile(list, size == 0 ? kSmall : kLarge, "Office supplies ");
        if (!logic) return 1;
        description[size] = Best([&] { logic->CellEdited(103, 0, kDescription, CStringW(u"SA")); });
        listed = pane.choices.GetCount();
        account[size] = Best([&] { logic->CellEdited(103, 0, kDebit, CStringW(u"10")); });
        list.CloseAllWithoutQuestion();
    }
    std::printf("%-12s %10.1f %10.1f %8.2f  (%d listed)\n", "description", description[0], description[1],
                description[1] / description[0], listed);
    std::printf("%-12s %10.1f %10.1f %8.2f\n", "account", account[0], account[1], account[1] / account[0]);

    // The previous year's file: opened by the first keystroke only.
    ContDoppia* previous = NewFile(list, kPrevious, "Last year ");
    const CStringW previousPath = Utf8ToText(folder + "/prev.qv2");
    if (!previous || !DocumentSaver::SaveTo(*previous->GetDocument(), previousPath, false, false)) return 1;
    list.CloseAllWithoutQuestion();
    ContDoppia* logic = NewFile(list, kSmall, "Office supplies ");
    if (!logic ||
        !DocumentSaver::SaveTo(*logic->GetDocument(), Utf8ToText(folder + "/current.qv2"), false, false))
        return 1;
    logic->GetProperties().takeOverPreviousDescriptions = true;
    logic->GetProperties().previousYearFile = u"prev.qv2";
    const double first = Time([&] { logic->CellEdited(103, 0, kDescription, CStringW(u"SA")); });
    const int firstListed = pane.choices.GetCount();
    RemoveExistingFile(previousPath);
    const double later = Best([&] { logic->CellEdited(103, 0, kDescription, CStringW(u"SA")); });
    const bool reused =
        pane.choices.GetCount() == firstListed && logic->GetProperties().takeOverPreviousDescriptions;
    std::printf("%-12s first %8.1f, later %8.1f  (%d listed, file %s)\n", "previous", first, later,
                firstListed, reused ? "opened once" : "OPENED AGAIN");
    list.CloseAllWithoutQuestion();
    RemoveExistingFile(Utf8ToText(folder + "/current.qv2"));
    rmdir(folder.c_str());
    SetInfoPane(nullptr);
    SetMsgMgr(nullptr);
    SetDocumentList(nullptr);
    SetDocumentHost(nullptr);
    UnregisterAccountingKinds();
    return reused && description[1] <= 2.2 * description[0] ? 0 : 2;
}
