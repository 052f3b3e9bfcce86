// The file dialog's data: what each mode asks, the name trimmed, the name or
// the folder to start with, and the chosen file taken back.
#include "DocumentListFixture.h"

#include "core/Utf8.h"
#include "document/FileDialogData.h"
#include "services/MsgMgr.h"

#include <gtest/gtest.h>

namespace {

CStringW W(const char* utf8) {
    return Utf8ToText(utf8);
}

TEST(FileDialogDataTest, EachModeAsksItsOwnWay) {
    const struct {
        int mode;
        bool save;
        bool mustExist;
        bool overwrite;
    } cases[] = {
        {0, false, true, false}, {1, false, true, false}, {2, true, false, true}, {7, false, true, false}};
    for (const auto& c : cases) {
        // Each row is a mode with the answers the dialog is expected to give; modes 0, 1 and 7 all
        // ask to open an existing file, and only mode 2 saves and asks before overwriting.
        SCOPED_TRACE(c.mode);
        FileDialogData data(c.mode);
        // The filter and extension are expected back unchanged in the choice, trailing '|'
        // included.
        data.SetFilter(W("Orvane (*.qv2)|*.qv2|All files (*.*)|*.*|"));
        data.SetDefaultExtension(W("qv2"));
        const PromptService::FileChoice choice = data.MakeChoice(W("Save as"));
        EXPECT_EQ(choice.save, c.save);
        EXPECT_EQ(data.FileMustExist(), c.mustExist);
        EXPECT_EQ(choice.askBeforeOverwrite, c.overwrite);
        EXPECT_EQ(TextToUtf8(choice.filter), "Orvane (*.qv2)|*.qv2|All files (*.*)|*.*|");
        EXPECT_EQ(TextToUtf8(choice.defaultExtension), "qv2");
    }
}

TEST(FileDialogDataTest, TheNameIsTrimmedAtTheEndAndWinsOverTheFolder) {
    FileDialogData data(FileDialogData::kOpen);
    // Only the trailing spaces are dropped from the name, and once a name is set the choice's
    // initial folder stays empty although a folder was passed.
    data.SetFileOrDirectory(W("  books 2024.qv2   "), W("/home/u"));
    EXPECT_EQ(TextToUtf8(data.GetFileName()), "  books 2024.qv2");
    EXPECT_EQ(TextToUtf8(data.MakeChoice(CStringW()).initialFolder), "");
    FileDialogData folderOnly(FileDialogData::kOpen);
    folderOnly.SetFileOrDirectory(CStringW(), W("/home/u"));
    EXPECT_EQ(TextToUtf8(folderOnly.MakeChoice(CStringW()).initialFolder), "/home/u");
    EXPECT_EQ(TextToUtf8(folderOnly.GetFileName()), "");
    // No fixed buffer: a long name is kept whole.
    const std::string longName(5000, 'n');
    data.SetFileName(W(longName.c_str()));
    EXPECT_EQ(data.GetFileName().GetLength(), 5000u);
}

TEST(FileDialogDataTest, TheChosenFileComesBackThroughThePromptService) {
    MsgMgr messages;
    QuietMessageWindow window;
    MsgMgr* previousMessages = SetMsgMgr(&messages);
    messages.SetWindow(&window);
    PromptService prompts;
    PromptService* previousPrompts = SetPromptService(&prompts);
    // Scripted answers are used in order: the first question gets the file, the second is
    // cancelled.
    prompts.ScriptFile(W("/tmp/chosen.qv2"));
    prompts.ScriptFileCancel();

    FileDialogData data(FileDialogData::kSave);
    data.SetFileName(W("start.qv2"));
    // The starting name goes out as the question's detail, and the chosen path replaces it.
    EXPECT_TRUE(data.Execute(W("Save as")));
    EXPECT_EQ(TextToUtf8(data.GetFileName()), "/tmp/chosen.qv2");
    // A cancelled dialog returns false and keeps the name chosen before.
    EXPECT_FALSE(data.Execute(W("Save as")));
    EXPECT_EQ(TextToUtf8(data.GetFileName()), "/tmp/chosen.qv2");
    ASSERT_EQ(prompts.CountAsked(PromptService::Kind::kFile), 2);
    EXPECT_EQ(TextToUtf8(prompts.Asked()[0].detail), "start.qv2");

    // The window is detached and both global services are put back in the reverse order of their
    // installation.
    messages.SetWindow(nullptr);
    SetPromptService(previousPrompts);
    SetMsgMgr(previousMessages);
}

} // namespace
