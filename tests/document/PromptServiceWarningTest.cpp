// The message warning through the headless prompt service: refused while
// nobody can answer, answered from the script otherwise, and whatever the
// answer the signal box's state comes back.

#include "DocumentListFixture.h"

#include "services/MsgMgr.h"
#include "core/Utf8.h"
#include "document/PromptService.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

class PromptServiceWarningTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousMessages_ = SetMsgMgr(&messages_);
        previousPrompts_ = SetPromptService(&prompts_);
    }
    void TearDown() override {
        messages_.SetWindow(nullptr);
        SetPromptService(previousPrompts_);
        SetMsgMgr(previousMessages_);
    }

    MsgMgr messages_;
    PromptService prompts_;
    QuietMessageWindow window_;
    MsgMgr* previousMessages_ = nullptr;
    PromptService* previousPrompts_ = nullptr;
};

TEST_F(PromptServiceWarningTest, WhileSilentNothingIsAskedAndTheBeepStaysAsItWas) {
    const CStringW line = Utf8ToText("Row 5 \"Rent\"\r\nAmount missing");
    prompts_.ScriptWarning(PromptService::kDontWarn, false);
    // No message window, then a command run with one: both silent.
    for (const bool commandRun : {false, true}) {
        SCOPED_TRACE(commandRun ? "command run" : "no message window");
        if (commandRun) {
            messages_.SetWindow(&window_);
            messages_.SetCommandMode(true);
        }
        for (const bool before : {true, false}) {
            bool beepOn = before;
            EXPECT_EQ(GetPromptService().ShowMessageWarning(line, 3057, beepOn), PromptService::kCancel);
            EXPECT_EQ(beepOn, before);
        }
    }
    EXPECT_EQ(prompts_.CountAsked(PromptService::Kind::kMessageWarning), 0);

    // The scripted answer was kept for the first warning someone can answer.
    messages_.SetCommandMode(false);
    bool beepOn = true;
    EXPECT_EQ(GetPromptService().ShowMessageWarning(line, 3057, beepOn), PromptService::kDontWarn);
    EXPECT_FALSE(beepOn);
    ASSERT_EQ(prompts_.Asked().size(), 1u);
    const PromptService::Question& asked = prompts_.Asked()[0];
    EXPECT_EQ(asked.kind, PromptService::Kind::kMessageWarning);
    EXPECT_EQ(TextToUtf8(asked.text), "Row 5 \"Rent\"\r\nAmount missing");
    EXPECT_EQ(asked.helpTopic, 3057);
}

TEST_F(PromptServiceWarningTest, ScriptedAnswersInOrderAndOnlyOkOrDontWarnGetThrough) {
    messages_.SetWindow(&window_);
    const struct {
        const char* name;
        bool scripted;
        int answer;
        bool boxAfter;
        bool boxBefore;
        int expected;
        bool beepAfter;
    } cases[] = {
        {"OK, box cleared", true, PromptService::kOk, false, true, PromptService::kOk, false},
        {"Don't warn, box set", true, PromptService::kDontWarn, true, false, PromptService::kDontWarn, true},
        {"Esc, box cleared", true, PromptService::kCancel, false, true, PromptService::kCancel, false},
        // An answer the warning does not have counts as Cancel; the box still counts.
        {"Yes", true, PromptService::kYes, false, true, PromptService::kCancel, false},
        {"-1", true, -1, true, false, PromptService::kCancel, true},
        // Without a script the warning is cancelled with the box untouched.
        {"unscripted, box set", false, 0, false, true, PromptService::kCancel, true},
        {"unscripted, box cleared", false, 0, false, false, PromptService::kCancel, false},
    };
    for (const auto& c : cases)
        if (c.scripted) prompts_.ScriptWarning(c.answer, c.boxAfter);
    int topic = 3000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool beepOn = c.boxBefore;
        EXPECT_EQ(GetPromptService().ShowMessageWarning(Utf8ToText(c.name), ++topic, beepOn), c.expected);
        EXPECT_EQ(beepOn, c.beepAfter);
    }
    // Every one was asked, with its line and topic.
    ASSERT_EQ(prompts_.CountAsked(PromptService::Kind::kMessageWarning), int(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(TextToUtf8(prompts_.Asked()[i].text), cases[i].name);
        EXPECT_EQ(prompts_.Asked()[i].helpTopic, 3001 + int(i));
    }
}

} // namespace
