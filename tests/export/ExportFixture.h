#pragma once
// The document the export tests write: a plain-table file "books.qv2" saved in
// a private folder, with table "Items" (every column type, a hidden column, a
// bold row, a page-break row, two section rows) and table "Periods" (unit
// properties 1-6, a column with a period attribute). The program-wide objects
// (message manager, list of open documents as the documents' host) are
// installed for the test. xmllint reads what the writers wrote: a machine
// without it fails the tests that need it.

#include "app/AppDocumentList.h"
#include "app/TabellaSemplice.h"
#include "core/Utf8.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/DocumentHost.h"
#include "document/DocumentSaver.h"
#include "document/FontStyle.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RowRecord.h"
#include "export/ConvertTo_Parametri.h"
#include "services/MsgMgr.h"
#include "services/ProgramSettings.h"
#include "tools/SampleDescription.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace exporttest {

namespace fs = std::filesystem;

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

inline std::string Quote(const std::string& text) {
    std::string out = "'";
    for (const char c : text)
        out += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct ToolResult {
    int exitCode = -1;
    std::string output;
};

// Runs a shell command line, standard error joined to the output.
inline ToolResult RunTool(const std::string& commandLine) {
    ToolResult result;
    FILE* pipe = popen((commandLine + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, n);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline bool HaveXmllint() {
    return RunTool("command -v xmllint").exitCode == 0;
}

// Well-formed (and valid against its DTD, found through the XML catalog and
// never on the network, when validate).
inline ToolResult Xmllint(const fs::path& file, bool validate) {
    return RunTool(std::string("xmllint --noout --nonet ") + (validate ? "--valid " : "") +
                   Quote(file.string()));
}

// The string value of an XPath expression over the file.
inline std::string XPath(const fs::path& file, const std::string& expression) {
    std::string output =
        RunTool("xmllint --nonet --xpath " + Quote("string(" + expression + ")") + " " + Quote(file.string()))
            .output;
    // xmllint ends what it prints with a line feed.
    if (!output.empty() && output.back() == '\n') output.pop_back();
    return output;
}

inline std::string XPathNumber(const fs::path& file, const std::string& expression) {
    return XPath(file, expression);
}

#define ASSERT_XMLLINT()                                                                                     \
    ASSERT_TRUE(::exporttest::HaveXmllint()) << "xmllint is missing: install libxml2-utils (scripts/setup)"

class ExportFixture : public ::testing::Test {
protected:
    static constexpr const char* kDescription =
        "document books.qv2\n"
        "header Profit & Loss\n"
        "table Items Items\n"
        "column Date date Date\n"
        "column Time time Time\n"
        "column Amount amount:2 Amount\n"
        "column Bool bool Bool\n"
        "column Text string key Text\n"
        "column Hidden string Hidden\n"
        "row 20240315 | 130530250 | -12.50 | 1 | Profit & <Loss> | secret\n"
        "row 20240316 | | 3.00 | | bold row | \n"
        "row 20240317 | | 4.00 | | page break | \n"
        "row | | | | first section | \n"
        "row | | | | second section | \n"
        "table Periods Periods\n"
        "column Code string Code\n"
        "column Value amount:2 Value\n"
        "row A | 1.00\n"
        "row B | 2.00\n";

    void SetUp() override {
        char pattern[] = "/tmp/orv-export-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        previousMessages_ = SetMsgMgr(&messages);
        previousHost_ = SetDocumentHost(&list);
        previousList_ = SetDocumentList(&list);
        RegisterTabellaSemplice();
        document = Build(kDescription);
        ASSERT_NE(document, nullptr);
        Decorate(*document);
        ASSERT_TRUE(DocumentSaver::SaveToPath(*document, Path("books.qv2")));
        messages.Clear(true);
    }

    void TearDown() override {
        list.CloseAllWithoutQuestion();
        UnregisterTabellaSemplice();
        SetDocumentList(previousList_);
        SetDocumentHost(previousHost_);
        SetMsgMgr(previousMessages_);
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(folder_, error))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(folder_, error);
    }

    // A document of the description in the list of open documents.
    OrvCartella* Build(const std::string& description) {
        SampleDescription samples;
        EXPECT_TRUE(samples.Parse(description)) << samples.GetError();
        std::unique_ptr<OrvCartella> built = samples.Build(0);
        EXPECT_NE(built, nullptr) << samples.GetError();
        return built ? list.AddDocument(std::move(built)) : nullptr;
    }

    // What the description cannot say: a hidden column, row styles, a page
    // break, section rows, unit properties, a column period.
    static void Decorate(OrvCartella& document) {
        ODTabDati* items = Table(document, "Items");
        int hidden = 0;
        ASSERT_TRUE(items->GetBaseColumns().FindColumnById(CStringW(u"Hidden"), hidden, true));
        ColonnaList view;
        items->GetViews().GetView(view, 1);
        view.SetColumnVisible(hidden, false);
        ASSERT_TRUE(items->GetViews().SetView(view));
        items->GetRows().RowAt(1)->SetStyle(BoldFontStyle());
        items->GetRows().RowAt(2)->SetPageBreak(true);
        items->GetRows().RowAt(3)->SetCellText(3, CStringW(u"SECTION_HEADER"));
        items->GetRows().RowAt(4)->SetCellText(3, CStringW(u"SECTION_HEADER"));
        ODTabDati* periods = Table(document, "Periods");
        const char16_t* properties[] = {u"P1", u"20240101", u"20240331", u"M", u"Q1 2024", u"U7"};
        for (int key = 1; key <= 6; ++key)
            periods->SetProperty(key, CStringW(properties[key - 1]));
        int value = 0;
        ASSERT_TRUE(periods->GetBaseColumns().FindColumnById(CStringW(u"Value"), value, true));
        ColonnaList periodView;
        periods->GetViews().GetView(periodView, 1);
        periodView.SetColumnAttribute(value, 101, CStringW(u"P1"));
        ASSERT_TRUE(periods->GetViews().SetView(periodView));
    }

    static ODTabDati* Table(OrvCartella& document, const char* xmlName) {
        OrvDataUnit* unit = document.FindUnitByXmlName(Utf8ToText(xmlName), true);
        return unit && unit->IsTable() ? static_cast<ODTabDati*>(unit) : nullptr;
    }
    ODTabDati* Items() { return Table(*document, "Items"); }

    CStringW Path(const std::string& name) const { return Utf8ToText((folder_ / name).string()); }
    fs::path File(const std::string& name) const { return folder_ / name; }
    const fs::path& Folder() const { return folder_; }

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
    OrvCartella* document = nullptr;

private:
    fs::path folder_;
    MsgMgr* previousMessages_ = nullptr;
    DocumentHost* previousHost_ = nullptr;
    DocumentList* previousList_ = nullptr;
};

} // namespace exporttest
