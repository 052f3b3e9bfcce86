// The dialog questions through the headless prompt service: refused while
// nobody can answer, answered in order from the script, recorded; what the
// caller passed in stays untouched when the answer is a Cancel.

#include "DocumentListFixture.h"

#include "core/ContCampo.h"
#include "core/ListaContCampo.h"
#include "core/Utf8.h"
#include "document/PromptService.h"
#include "services/MsgMgr.h"
#include "services/SearchParams.h"

#include <gtest/gtest.h>

namespace {

// Converts UTF-8 literals, so texts such as "Zürich" keep their non-ASCII letters.
CStringW W(const char* utf8) {
    return Utf8ToText(utf8);
}

// Makes its own MsgMgr and PromptService the current ones for each test, so GetPromptService()
// returns prompts_. The previous services are kept and restored afterwards.
class PromptServiceAsksTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousMessages_ = SetMsgMgr(&messages_);
        previousPrompts_ = SetPromptService(&prompts_);
        // Gives the message manager a window for the duration of the test; TearDown detaches it
        // before restoring the services.
        messages_.SetWindow(&window_);
    }
    void TearDown() override {
        messages_.SetWindow(nullptr);
        // Restores in the reverse order of SetUp.
        SetPromptService(previousPrompts_);
        SetMsgMgr(previousMessages_);
    }

    MsgMgr messages_;
    PromptService prompts_;
    QuietMessageWindow window_;
    MsgMgr* previousMessages_ = nullptr;
    PromptService* previousPrompts_ = nullptr;
};

// Each AskDate call uses the next scripted answer. A valid date returns true and replaces the
// proposal; a cancel returns false and keeps it; an empty answer returns true and clears the date;
// the impossible date 20240231 returns false and keeps "20240101".
TEST_F(PromptServiceAsksTest, DatesAreCheckedAndACancelKeepsTheProposal) {
    prompts_.ScriptDate(W("20240203"));
    prompts_.ScriptDateCancel();
    prompts_.ScriptDate(W(""));
    // A date that does not exist is not an answer.
    prompts_.ScriptDate(W("20240231"));
    CStringW date = W("20240101");
    EXPECT_TRUE(GetPromptService().AskDate(W("Date of the rates"), W("Rates"), date));
    EXPECT_EQ(TextToUtf8(date), "20240203");
    EXPECT_FALSE(GetPromptService().AskDate(W("Date of the rates"), W("Rates"), date));
    EXPECT_EQ(TextToUtf8(date), "20240203");
    EXPECT_TRUE(GetPromptService().AskDate(W("Date"), CStringW(), date));
    EXPECT_EQ(TextToUtf8(date), "");
    date = W("20240101");
    EXPECT_FALSE(GetPromptService().AskDate(W("Date"), CStringW(), date));
    EXPECT_EQ(TextToUtf8(date), "20240101");
    // Nothing scripted: refused.
    EXPECT_FALSE(GetPromptService().AskDate(W("Date"), CStringW(), date));

    // All five calls are recorded, including the last one, which had no scripted answer and was
    // refused.
    ASSERT_EQ(prompts_.CountAsked(PromptService::Kind::kDate), 5);
    EXPECT_EQ(TextToUtf8(prompts_.Asked().front().text), "Date of the rates");
    EXPECT_EQ(TextToUtf8(prompts_.Asked().front().detail), "Rates");
}

// In command mode every question is refused before any script is used. No argument changes, even
// ShowMessageOk is not recorded, and the print fields keep their default of 1 copy instead of the
// scripted 3.
TEST_F(PromptServiceAsksTest, WhileSilentNothingIsAskedAndNothingChanges) {
    messages_.SetCommandMode(true);
    prompts_.ScriptDate(W("20240203"));
    prompts_.ScriptText(W("typed"));
    prompts_.ScriptChoice(W("b"));
    prompts_.ScriptCellText(W("cell"));
    prompts_.ScriptPrint([](PromptService::PrintFields& f) {
        f.copies = 3;
        return true;
    });
    prompts_.ScriptSearch([](SearchParams&) { return 1; });
    prompts_.ScriptReplace(2, W("new"));

    CStringW text = W("before");
    PixelRect rect{1, 2, 3, 4};
    PromptService::PrintFields fields;
    SearchParams params;
    ListaContCampo rows;
    PromptService& prompts = GetPromptService();
    EXPECT_FALSE(prompts.AskDate(W("d"), CStringW(), text));
    EXPECT_FALSE(prompts.AskText(W("p"), CStringW(), 0, text));
    EXPECT_FALSE(prompts.AskNumber(W("p"), CStringW(), W("0"), W("10"), 0, text));
    EXPECT_FALSE(prompts.ChooseFromList(W("p"), rows, 0, false, text));
    EXPECT_FALSE(prompts.EditCellText(text, rect));
    EXPECT_FALSE(prompts.EditPrintFields(fields));
    EXPECT_EQ(prompts.AskSearchParams(params), 0);
    EXPECT_EQ(prompts.ConfirmReplace(W("old"), text, rect), 0);
    prompts.ShowMessageOk(W("m"), W("c"));
    EXPECT_EQ(TextToUtf8(text), "before");
    EXPECT_EQ(rect, (PixelRect{1, 2, 3, 4}));
    EXPECT_EQ(fields.copies, 1);
    EXPECT_TRUE(prompts_.Asked().empty());
}

// Each case scripts one typed answer against a proposal of "7". An accepted text is stored exactly
// as typed; a refused one keeps "7".
TEST_F(PromptServiceAsksTest, NumbersOutsideTheBoundsAreRefused) {
    const struct {
        const char* typed;
        const char* minimum;
        const char* maximum;
        bool accepted;
    } cases[] = {
        {"-5", "0", "10", false}, {"11", "0", "10", false},   {"0", "0", "10", true},
        {"10", "0", "10", true},  {"12abc", "0", "20", true}, {"12abc", "0", "10", false},
        {"-5", "", "10", true},   {"-", "0", "10", true},     {"99999999999999999999", "0", "10", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        prompts_.ScriptText(W(c.typed));
        CStringW text = W("7");
        EXPECT_EQ(GetPromptService().AskNumber(W("Rows"), CStringW(), W(c.minimum), W(c.maximum), 0, text),
                  c.accepted);
        EXPECT_EQ(TextToUtf8(text), c.accepted ? c.typed : "7");
    }
    // Texts compare as texts without the numeric flag, case-sensitive.
    EXPECT_TRUE(PromptService::IsWithinBounds(W("b"), W("a"), W("c"), false));
    EXPECT_FALSE(PromptService::IsWithinBounds(W("B"), W("a"), W("c"), false));
    // "9" is below 10 as a number but sorts after "10" as a text.
    EXPECT_FALSE(PromptService::IsWithinBounds(W("9"), W("10"), CStringW(), true));
    EXPECT_TRUE(PromptService::IsWithinBounds(W("9"), W("10"), CStringW(), false));
}

// The answers are used in call order: a text, a list choice, a cancelled choice, then a cell text.
// Together with the message, five questions are recorded in the order they were asked.
TEST_F(PromptServiceAsksTest, TextListCellAndMessageAnswersAreRecorded) {
    prompts_.ScriptText(W("Zürich"));
    prompts_.ScriptChoice(W("k2"));
    prompts_.ScriptChoiceCancel();
    prompts_.ScriptCellText(W("line 1\r\nline 2"));
    CStringW text = W("initial");
    EXPECT_TRUE(GetPromptService().AskText(W("Value"), CStringW(), 2212, text));
    EXPECT_EQ(TextToUtf8(text), "Zürich");

    ListaContCampo rows;
    CStringW key = W("k1");
    EXPECT_TRUE(GetPromptService().ChooseFromList(W("Pick"), rows, 2243, false, key));
    EXPECT_EQ(TextToUtf8(key), "k2");
    // A cancelled choice leaves the key at the previous answer "k2".
    EXPECT_FALSE(GetPromptService().ChooseFromList(W("Pick"), rows, 2243, false, key));
    EXPECT_EQ(TextToUtf8(key), "k2");

    PixelRect rect;
    EXPECT_TRUE(GetPromptService().EditCellText(text, rect));
    EXPECT_EQ(TextToUtf8(text), "line 1\r\nline 2");
    GetPromptService().ShowMessageOk(W("Done"), W("Orvane"));

    const std::vector<PromptService::Question>& asked = prompts_.Asked();
    ASSERT_EQ(asked.size(), 5u);
    EXPECT_EQ(asked[0].kind, PromptService::Kind::kText);
    EXPECT_EQ(asked[0].helpTopic, 2212);
    EXPECT_EQ(asked[1].kind, PromptService::Kind::kList);
    // A list question records the proposed key, "k1", as its detail.
    EXPECT_EQ(TextToUtf8(asked[1].detail), "k1");
    EXPECT_EQ(asked[3].kind, PromptService::Kind::kCellText);
    EXPECT_EQ(asked[4].kind, PromptService::Kind::kMessageOk);
    EXPECT_EQ(TextToUtf8(asked[4].detail), "Orvane");
}

// The search callback edits a copy of the caller's parameters. A result of 0 discards the edit; an
// accepted result such as 3 copies it back. A result the dialog cannot give, such as 7, counts as
// a cancel.
TEST_F(PromptServiceAsksTest, SearchAndReplaceChangeTheCallersDataOnlyWhenNotCancelled) {
    SearchParams params;
    params.SetSearchText(W("rent"));
    prompts_.ScriptSearch([](SearchParams& p) {
        p.SetSearchText(W("tax"));
        return 0;
    });
    EXPECT_EQ(GetPromptService().AskSearchParams(params), 0);
    EXPECT_EQ(TextToUtf8(params.searchText), "rent");
    prompts_.ScriptSearch([](SearchParams& p) {
        p.SetSearchText(W("tax"));
        return 3;
    });
    EXPECT_EQ(GetPromptService().AskSearchParams(params), 3);
    EXPECT_EQ(TextToUtf8(params.searchText), "tax");
    // An answer the dialog cannot give is a cancel.
    prompts_.ScriptSearch([](SearchParams& p) {
        p.SetSearchText(W("x"));
        return 7;
    });
    EXPECT_EQ(GetPromptService().AskSearchParams(params), 0);
    EXPECT_EQ(TextToUtf8(params.searchText), "tax");

    CStringW replacement = W("old");
    PixelRect rect{10, 10, 200, 100};
    prompts_.ScriptReplace(2, W("edited"));
    prompts_.ScriptReplace(0, W("ignored"));
    // The answer 2 takes the scripted replacement text; the next answer, 0, leaves "edited" in
    // place.
    EXPECT_EQ(GetPromptService().ConfirmReplace(W("found"), replacement, rect), 2);
    EXPECT_EQ(TextToUtf8(replacement), "edited");
    EXPECT_EQ(GetPromptService().ConfirmReplace(W("found"), replacement, rect), 0);
    EXPECT_EQ(TextToUtf8(replacement), "edited");

    PromptService::PrintFields fields;
    prompts_.ScriptPrint([](PromptService::PrintFields& f) {
        f.zoom = -80;
        f.preview = true;
        return true;
    });
    // The print callback returns true, so its changes to zoom and preview reach the caller's
    // fields.
    EXPECT_TRUE(GetPromptService().EditPrintFields(fields));
    EXPECT_EQ(fields.zoom, -80);
    EXPECT_TRUE(fields.preview);
}

} // namespace
