#pragma once
// The accounting files the text export tests write from: a double-entry file
// with VAT and a cash book, each built from a description and saved as
// "books.qv2" in a private folder, open in the list of open documents with a
// window that is its active one. Questions are asked of a scripted prompt
// service (the message manager has a window, so it is not silent).

#include "../accounting/RecordingWindow.h"

#include "accounting/AccountingKinds.h"
#include "accounting/ContBase.h"
#include "app/AppDocumentList.h"
#include "core/CodePage.h"
#include "core/ListaContCampo.h"
#include "core/Utf8.h"
#include "document/DocumentHost.h"
#include "document/DocumentSaver.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/PromptService.h"
#include "document/RowRecord.h"
#include "services/MessageWindow.h"
#include "services/MsgMgr.h"
#include "services/ProgramSettings.h"
#include "tools/SampleDescription.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace accountingexport {

namespace fs = std::filesystem;

// Double entry with VAT: the first transactions of the sample company.
inline constexpr const char* kDoubleEntry =
    "document books.qv2 100.110\n"
    "currency CHF\n"
    "period 20240101 20241231\n"
    "table Accounts\n"
    "fields Group | Account | Description | BClass | Gr\n"
    "row | 1000 | Cash | 1 | 1\n"
    "row | 1020 | Bank account | 1 | 1\n"
    "row | 2000 | Suppliers | 2 | 2\n"
    "row | 2800 | Share capital | 2 | 2\n"
    "row | 4000 | Purchase of goods | 3 | 3\n"
    "row | 6000 | Rent | 3 | 3\n"
    "table Transactions\n"
    "fields Date | Doc | Description | AccountDebit | AccountCredit | Amount\n"
    "row 20240102 | 1 | Share capital paid in | 1020 | 2800 | 50000.00\n"
    "row 20240105 | 3 | Rent January | 6000 | 1020 | 2400.00\n"
    "row 20240115 | 4 | Goods from the wholesaler | 4000 | 2000 | 6485.00\n";

inline constexpr const char* kCashBook = "document books.qv2 130.100\n"
                                         "currency CHF\n"
                                         "period 20240101 20241231\n"
                                         "table Categories\n"
                                         "fields Group | Category | Description | Gr\n"
                                         "row | SALES | Sales | TOT\n"
                                         "row | RENT | Rent | TOT\n"
                                         "row TOT | | Profit or loss\n"
                                         "table Transactions\n"
                                         "fields Date | Doc | Description | Category | Income | Expenses\n"
                                         "row 20240105 | 1 | Shop sales January | SALES | 1200.00 |\n"
                                         "row 20240110 | 2 | Rent January | RENT | | 800.00\n";

// Keeps the message manager out of silent mode; shows nothing.
class ListeningMessageWindow : public MessageWindow {
public:
    void AddLine(const CStringW&) override {}
    void DeleteLine(int) override {}
    void ClearLines() override {}
    void ForgetManager() override {}
    int ShowWarningDialog(const MessageRecord&, bool&) override { return kNoOwner; }
    void OpenUnitAt(const DataUnitRef&, int, int) override {}
    void OpenHelpTopic(int) override {}
};

// The scripted prompts, keeping every file choice as it was asked.
class ChoiceRecordingPrompts : public PromptService {
public:
    std::vector<FileChoice> fileChoices;

protected:
    bool DoChooseFile(const FileChoice& request, CStringW& path) override {
        fileChoices.push_back(request);
        return PromptService::DoChooseFile(request, path);
    }
};

inline std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteAll(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The program's own reader over a written file: its records and their fields.
struct ReadBack {
    ListaContCampo lines;
    std::vector<int> fieldCounts;
};

inline ReadBack ReadLines(const std::string& bytes, bool utf8) {
    std::u16string units;
    BytesToUtf16(utf8 ? kCodePageUtf8 : kCodePageAnsi, bytes, units);
    CStringW text;
    text.SetText(units.data(), unsigned(units.size()));
    ReadBack read;
    read.lines.ParseLines(text, u'\t', true, ContCampo::kQuoteAtFieldStart, &read.fieldCounts);
    return read;
}

inline std::string Field(const ListaContCampo& lines, int line, int field) {
    ContCampo row;
    lines.GetAt(line, row);
    CStringW value;
    row.GetText(field, value);
    return TextToUtf8(value);
}

class AccountingExportFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/orv-accexport-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        messages.SetWindow(&messageWindow_);
        previousMessages_ = SetMsgMgr(&messages);
        previousPrompts_ = SetPromptService(&prompts);
        previousHost_ = SetDocumentHost(&list);
        previousList_ = SetDocumentList(&list);
        previousWindows_ = SetWindowList(&windows);
        RegisterAccountingKinds();
    }

    void TearDown() override {
        list.CloseAllWithoutQuestion();
        window_.reset();
        UnregisterAccountingKinds();
        SetWindowList(previousWindows_);
        SetDocumentList(previousList_);
        SetDocumentHost(previousHost_);
        SetPromptService(previousPrompts_);
        SetMsgMgr(previousMessages_);
        messages.SetWindow(nullptr);
        std::error_code error;
        fs::remove_all(folder_, error);
    }

    // The described file saved as books.qv2, open with an active window; its logic.
    ContBase* Open(const char* description) {
        SampleDescription samples;
        EXPECT_TRUE(samples.Parse(description)) << samples.GetError();
        std::unique_ptr<OrvCartella> built = samples.Build(0);
        EXPECT_NE(built, nullptr) << samples.GetError();
        if (!built) return nullptr;
        document = list.AddDocument(std::move(built));
        EXPECT_TRUE(DocumentSaver::SaveToPath(*document, Path("books.qv2")));
        document->SetModified(false);
        window_ = std::make_unique<RecordingWindow>(document);
        windows.window = window_.get();
        document->SetActiveWindow(window_.get());
        messages.Clear(true);
        return dynamic_cast<ContBase*>(document->GetAction());
    }

    ODTabDati* Transactions() const { return document->GetTable(ContBase::kTransactionsId); }
    void SetCell(int row, int column, const std::string& text) {
        Transactions()->GetRows().RowAt(row)->SetCellText(column, Utf8ToText(text));
    }

    CStringW Path(const std::string& name) const { return Utf8ToText((folder_ / name).string()); }
    fs::path File(const std::string& name) const { return folder_ / name; }
    const fs::path& Folder() const { return folder_; }

    // The messages with the text number, and the subject of the first.
    int CountMessages(int textId) const {
        int n = 0;
        for (int i = 0; i < messages.GetCount(); ++i)
            if (messages.GetMessage(i)->helpId == textId) ++n;
        return n;
    }
    std::string SubjectOf(int textId) const {
        for (int i = 0; i < messages.GetCount(); ++i)
            if (messages.GetMessage(i)->helpId == textId) return TextToUtf8(messages.GetMessage(i)->subject);
        return std::string();
    }

    ProgramSettings settings;
    AppDocumentList list{&settings};
    MsgMgr messages;
    ChoiceRecordingPrompts prompts;
    OneWindowList windows;
    OrvCartella* document = nullptr;

private:
    fs::path folder_;
    ListeningMessageWindow messageWindow_;
    std::unique_ptr<RecordingWindow> window_;
    MsgMgr* previousMessages_ = nullptr;
    PromptService* previousPrompts_ = nullptr;
    DocumentHost* previousHost_ = nullptr;
    DocumentList* previousList_ = nullptr;
    WindowList* previousWindows_ = nullptr;
};

} // namespace accountingexport
