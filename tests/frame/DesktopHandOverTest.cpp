// What the program hands to the desktop, offscreen, with helper programs of
// the test's own as the only ones in PATH: the file sent by e-mail (saved
// first, the header as subject, every text one argument) and the word the
// user gets when the desktop's helper is missing or refuses an address.

#include "AppWindowFixture.h"
#include "../core/TestEnvironment.h"

#include "document/DocumentMail.h"
#include "grid/DocumentCommandTable.h"
#include "platform/Shell.h"
#include "services/MsgMgr.h"
#include "services/ReportingDesktopFeedback.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class DesktopHandOverTest : public AppWindowFixture {
protected:
    void SetUp() override {
        AppWindowFixture::SetUp();
        bin_ = folder_ / "bin";
        fs::create_directory(bin_);
        // The helpers here always end: their answer is always waited for.
        previousWait_ = Shell::DesktopAcceptWait();
        Shell::SetDesktopAcceptWait(60000);
    }
    void TearDown() override {
        Shell::SetDesktopAcceptWait(previousWait_);
        AppWindowFixture::TearDown();
    }

    // A helper named name in the test's PATH folder: it writes each argument
    // on a line of its own to <name>.args (last, through a rename) and, for
    // the mail helper, copies the attachment first; then exits with exitCode.
    void MakeHelper(const std::string& name, int exitCode) {
        const fs::path script = bin_ / name;
        const fs::path args = folder_ / (name + ".args");
        std::ofstream out(script);
        out << "#!/bin/sh\n";
        if (name == "xdg-email") out << "/bin/cp -- \"$2\" '" << (folder_ / "attached").string() << "'\n";
        out << "printf '%s\\n' \"$@\" > '" << args.string() << ".part'\n"
            << "/bin/mv '" << args.string() << ".part' '" << args.string() << "'\n"
            << "exit " << exitCode << "\n";
        out.close();
        chmod(script.c_str(), 0755);
    }
    fs::path Arguments(const std::string& name) const { return folder_ / (name + ".args"); }

    // The messages the desktop's refusals gave, oldest first.
    static std::vector<const MessageRecord*> Refusals() {
        std::vector<const MessageRecord*> found;
        const MsgMgr* messages = GetMsgMgr();
        for (int i = messages ? messages->GetCount() - 1 : -1; i >= 0; --i)
            if (messages->GetMessage(i)->helpId == ReportingDesktopFeedback::kRefusedText)
                found.push_back(messages->GetMessage(i));
        return found;
    }

    // The sample double-entry file copied under an awkward name and opened in a window.
    OrvCartella* OpenAwkwardCopy() {
        const fs::path awkward = folder_ / "-it's a \"books\" file.qv2";
        fs::copy_file(DoubleEntryFile(), awkward);
        return Client().OpenFile(Utf8ToText(awkward.string()));
    }

    fs::path bin_;
    int previousWait_ = 0;
};

TEST_F(DesktopHandOverTest, SendingSavesFirstThenGivesTheFileAndHeaderToTheMailProgram) {
    Start();
    OrvCartella* document = OpenAwkwardCopy();
    ASSERT_NE(document, nullptr);
    const std::string path = TextToUtf8(document->GetFileName());
    const std::string before = ReadBytes(path);
    EXPECT_TRUE(Client().QueryCommand(DocumentCommandTable::kCmdSendMail).enabled);

    const std::string header = "--subject $(id) \"quoted\"  'two  blanks'";
    document->GetBaseData().Intestazione1 = Utf8ToText(header);
    document->SetModified(true);
    MakeHelper("xdg-email", 0);
    prompts_.ScriptAnswer(PromptService::kYes);
    {
        ScopedEnvironment environment;
        environment.Set("PATH", bin_.string());
        EXPECT_TRUE(Client().RouteCommand(DocumentCommandTable::kCmdSendMail));
    }
    EXPECT_EQ(ReadBytes(Arguments("xdg-email")), "--attach\n" + path + "\n--subject\n" + header + "\n");
    // The mail program found the saved file on disk.
    EXPECT_FALSE(document->IsModified());
    const std::string saved = ReadBytes(path);
    EXPECT_NE(saved, before);
    EXPECT_EQ(ReadBytes(folder_ / "attached"), saved);
    EXPECT_TRUE(Refusals().empty());
}

TEST_F(DesktopHandOverTest, WithoutAMailProgramOrWithOneThatFailsTheUserIsTold) {
    Start();
    OrvCartella* document = OpenAwkwardCopy();
    ASSERT_NE(document, nullptr);
    const CStringW path = document->GetFileName();
    const struct {
        int exitCode; // -1: no helper at all
        const char* reason;
    } kCases[] = {
        {-1, "the program is not installed or cannot be started"},
        {3, "no program is set up for this kind of file, address or mail"},
        {4, "the program that should take it failed"},
    };
    for (const auto& c : kCases) {
        fs::remove(bin_ / "xdg-email");
        if (c.exitCode >= 0) MakeHelper("xdg-email", c.exitCode);
        GetMsgMgr()->Clear(true);
        {
            ScopedEnvironment environment;
            environment.Set("PATH", bin_.string());
            EXPECT_FALSE(CmdSendMail(*document)) << c.exitCode;
        }
        const auto refusals = Refusals();
        ASSERT_EQ(refusals.size(), 1u) << c.exitCode;
        EXPECT_EQ(TextToUtf8(refusals[0]->subject), TextToUtf8(path));
        EXPECT_EQ(TextToUtf8(refusals[0]->text),
                  std::string("The desktop could not take it (xdg-email): ") + c.reason);
    }
}

TEST_F(DesktopHandOverTest, AnUnnamedDocumentIsNotSentEvenWhenTheQuestionNamesIt) {
    Start();
    MakeHelper("xdg-email", 0);
    OrvCartella* document = GetDocumentList()->NewDocument(NewFileDescriptor(100, 100, 100), false);
    ASSERT_NE(document, nullptr);
    ASSERT_NE(Client().OpenDocumentWindow(document, 1), nullptr);
    EXPECT_FALSE(Client().QueryCommand(DocumentCommandTable::kCmdSendMail).enabled);

    // The save question gives it a name, which came too late.
    document->SetModified(true);
    prompts_.ScriptAnswer(PromptService::kYes);
    const fs::path named = folder_ / "named.qv2";
    prompts_.ScriptFile(Utf8ToText(named.string()));
    {
        ScopedEnvironment environment;
        environment.Set("PATH", bin_.string());
        EXPECT_FALSE(CmdSendMail(*document));
    }
    EXPECT_TRUE(fs::exists(named));
    EXPECT_EQ(TextToUtf8(document->GetFileName()), named.string());
    EXPECT_FALSE(fs::exists(Arguments("xdg-email")));
    EXPECT_TRUE(Refusals().empty());
}

TEST_F(DesktopHandOverTest, AnAddressTheDesktopCannotOpenGivesOneMessageNamingIt) {
    Start();
    MakeHelper("xdg-open", 3);
    for (const auto& [command, key] :
         {std::pair{Pr2AppWindow::kCmdSupport, "support"}, std::pair{Pr2AppWindow::kCmdUpdates, "update"},
          std::pair{Pr2AppWindow::kCmdNewVersion, "newversion"}}) {
        GetMsgMgr()->Clear(true);
        fs::remove(Arguments("xdg-open"));
        {
            ScopedEnvironment environment;
            environment.Set("PATH", bin_.string());
            Frame().RunCommand(command);
        }
        std::string address = ReadBytes(Arguments("xdg-open"));
        ASSERT_FALSE(address.empty()) << key;
        address.pop_back();
        EXPECT_NE(address.find(key), std::string::npos) << address;
        const auto refusals = Refusals();
        ASSERT_EQ(refusals.size(), 1u) << key;
        EXPECT_EQ(TextToUtf8(refusals[0]->subject), address);
        EXPECT_EQ(
            TextToUtf8(refusals[0]->text),
            "The desktop could not take it (xdg-open): no program is set up for this kind of file, address "
            "or mail");
    }
}

} // namespace
