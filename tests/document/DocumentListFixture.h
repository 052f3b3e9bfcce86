#pragma once
// The program-wide objects the open and save roads use, installed for a
// test: a list of open documents (also the documents' host) with its own
// settings, a message manager, a scripted prompt service, the test kind, and
// a private folder for files (removed afterwards; automatic copies of
// unnamed documents go under it too). The message manager starts silent, as
// in a command run; Answering() links a message window so that questions are
// asked.

#include "TestKind.h"

#include "services/MessageWindow.h"
#include "services/MsgMgr.h"
#include "services/ProgramSettings.h"
#include "core/Utf8.h"
#include "document/DocumentHost.h"
#include "document/DocumentList.h"
#include "document/DocumentSaver.h"
#include "document/PromptService.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// Keeps the manager out of silent mode; shows nothing.
class QuietMessageWindow : public MessageWindow {
public:
    void AddLine(const CStringW&) override {}
    void DeleteLine(int) override {}
    void ClearLines() override {}
    void ForgetManager() override {}
    int ShowWarningDialog(const MessageRecord&, bool&) override { return kNoOwner; }
    void OpenUnitAt(const DataUnitRef&, int, int) override {}
    void OpenHelpTopic(int) override {}
};

class DocumentListFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/orv-doclist-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        const char* data = getenv("XDG_DATA_HOME");
        hadDataHome_ = data != nullptr;
        if (data) dataHome_ = data;
        setenv("XDG_DATA_HOME", (folder_ + "/data").c_str(), 1);
        previousMessages_ = SetMsgMgr(&messages);
        previousPrompts_ = SetPromptService(&prompts);
        previousHost_ = SetDocumentHost(&list);
        previousList_ = SetDocumentList(&list);
    }

    void TearDown() override {
        list.CloseAllWithoutQuestion();
        messages.SetWindow(nullptr);
        SetDocumentList(previousList_);
        SetDocumentHost(previousHost_);
        SetPromptService(previousPrompts_);
        SetMsgMgr(previousMessages_);
        if (hadDataHome_)
            setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_, error))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(folder_, error);
    }

    // Questions are asked (a message window exists) or refused (silent).
    void Answering(bool on) { messages.SetWindow(on ? &window_ : nullptr); }

    CStringW Path(const std::string& name) const { return Utf8ToText(folder_ + "/" + name); }
    std::string Folder() const { return folder_; }

    // A new document of the test kind in the list, with rows.
    OrvCartella* NewTestDocument(int rows = 3) {
        OrvCartella* document = list.NewDocument(TestKindDescriptor(), false);
        if (document) FillTestKindRows(*document, rows);
        return document;
    }

    int RowCount(const OrvCartella* document) const {
        const ODTabDati* table = document ? document->GetTable(TestKindLogic::kTableId) : nullptr;
        return table ? table->GetRows().GetCount() : -1;
    }

    // Messages with the text id, and the newest one's subject.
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

    // Opens the bytes as the file at path, without questions, and closes
    // everything again: 0 when a document opened, else the open's failure text.
    int OpenBytes(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        bool wasOpen = false;
        OrvCartella* document = list.OpenDocument(Utf8ToText(path), nullptr, wasOpen, false, false, false, true);
        const int failure = list.GetLastOpenFailure();
        list.CloseAllWithoutQuestion();
        return document ? 0 : failure;
    }

    // A file that opens, damaged: every cut from offset `from` on is refused
    // (3060), and `flips` copies with one byte changed there (the same ones
    // every run) open or are refused; never a crash or a hang.
    void ExpectDamagedCopiesRefusedOrOpened(const std::string& path, const std::string& bytes, size_t from,
                                            int flips, uint32_t seed) {
        ASSERT_EQ(OpenBytes(path, bytes), 0);
        for (size_t cut = from; cut < bytes.size(); ++cut)
            ASSERT_EQ(OpenBytes(path, bytes.substr(0, cut)), DocumentList::kInvalidFormatText) << "cut at " << cut;
        for (int flip = 0; flip < flips; ++flip) {
            std::string damaged = bytes;
            seed = seed * 1103515245 + 12345;
            const size_t at = from + (seed >> 8) % (bytes.size() - from);
            damaged[at] = char(damaged[at] ^ (1 + (seed >> 3) % 255));
            const int result = OpenBytes(path, damaged);
            EXPECT_TRUE(result == 0 || result == DocumentList::kInvalidFormatText) << "flip at " << at;
        }
    }

    static std::string ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    ProgramSettings settings;
    DocumentList list{&settings};
    MsgMgr messages;
    PromptService prompts;
    TestKindRegistration registration;

private:
    QuietMessageWindow window_;
    std::string folder_;
    std::string dataHome_;
    bool hadDataHome_ = false;
    MsgMgr* previousMessages_ = nullptr;
    PromptService* previousPrompts_ = nullptr;
    DocumentHost* previousHost_ = nullptr;
    DocumentList* previousList_ = nullptr;
};
