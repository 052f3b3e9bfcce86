// The command road: which link runs a command, and what the enabling
// question answers along editor, view/logic/document and the default links.
#include "services/CommandRouter.h"
#include "services/CommandTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kCmd = 2145;

// A table that records which of its handlers ran.
struct Link {
    explicit Link(std::string linkName, std::vector<std::string>& log)
        : name(std::move(linkName)), ran(log) {}
    void Handle(int id) {
        table.SetHandler(id, [this] { ran.push_back(name); });
    }
    std::string name;
    std::vector<std::string>& ran;
    CommandTable table;
};

class CommandRouterTest : public ::testing::Test {
protected:
    CommandRouterTest()
        : editor("editor", ran), view("view", ran), logic("logic", ran), document("document", ran),
          window("window", ran), client("client", ran), frame("frame", ran) {}

    // The whole road of a table window; leave answers whether the edit may end.
    void Build(bool withEditor) {
        if (withEditor)
            router.Add(&editor.table, CommandRouter::Role::kEditor, [this] {
                ++leaves;
                return editAccepted;
            });
        router.Add(&view.table, CommandRouter::Role::kPrimary);
        router.Add(&logic.table, CommandRouter::Role::kPrimary);
        router.Add(&document.table, CommandRouter::Role::kPrimary);
        router.Add(&window.table, CommandRouter::Role::kDefault);
        router.Add(&client.table, CommandRouter::Role::kDefault);
        router.Add(&frame.table, CommandRouter::Role::kDefault);
    }

    std::vector<std::string> ran;
    Link editor, view, logic, document, window, client, frame;
    CommandRouter router;
    int leaves = 0;
    bool editAccepted = true;
};

TEST_F(CommandRouterTest, TheFirstLinkWithAHandlerRunsIt) {
    document.Handle(kCmd);
    client.Handle(kCmd);
    frame.Handle(kCmd);
    Build(false);
    EXPECT_TRUE(router.Execute(kCmd));
    EXPECT_EQ(ran, std::vector<std::string>{"document"});

    ran.clear();
    EXPECT_FALSE(router.Execute(9999));
    EXPECT_TRUE(ran.empty());
    // A null target is no link.
    const int count = router.Count();
    router.Add(nullptr, CommandRouter::Role::kPrimary);
    EXPECT_EQ(router.Count(), count);
}

TEST_F(CommandRouterTest, TheEditorKeepsItsCommandsAndEndsTheEditForOthers) {
    editor.Handle(2174);
    view.Handle(2174);
    view.Handle(kCmd);
    Build(true);

    EXPECT_TRUE(router.Execute(2174));
    EXPECT_EQ(ran, std::vector<std::string>{"editor"});
    EXPECT_EQ(leaves, 0);

    ran.clear();
    EXPECT_TRUE(router.Execute(kCmd));
    EXPECT_EQ(ran, std::vector<std::string>{"view"});
    EXPECT_EQ(leaves, 1);

    // A refused edit drops the command: nothing further runs.
    ran.clear();
    editAccepted = false;
    EXPECT_FALSE(router.Execute(kCmd));
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(leaves, 2);
}

TEST_F(CommandRouterTest, EnablingFollowsTheRoad) {
    struct Case {
        const char* name;
        bool editorEnables, viewEnables, documentEnables, clientEnables;
        bool handledByView, handledByClient;
        bool expectEnabled;
    } cases[] = {
        // The first primary enabler decides, also against a later default one.
        {"document says no", false, false, true, true, true, true, false},
        // The view's enabler wins over the document's.
        {"view says yes first", false, true, true, false, true, false, true},
        // No primary enabler: the client's decides.
        {"client decides", false, false, false, true, false, true, false},
        // No enabler anywhere: handled means enabled.
        {"handler only", false, false, false, false, true, false, true},
        {"nobody", false, false, false, false, false, false, false},
        // The editor's enabler runs, then the view's decides.
        {"editor then view", true, true, false, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommandRouter road;
        Link ed("editor", ran), v("view", ran), doc("document", ran), cl("client", ran);
        bool editorRan = false;
        if (c.editorEnables)
            ed.table.SetEnabler(kCmd, [&](CommandState& s) {
                editorRan = true;
                s.checked = true;
            });
        // These enablers leave the check mark alone.
        const auto enable = [](Link& link, bool on) {
            link.table.SetEnabler(kCmd, [on](CommandState& s) { s.enabled = on; });
        };
        if (c.viewEnables) enable(v, true);
        if (c.documentEnables) enable(doc, false);
        if (c.clientEnables) enable(cl, false);
        if (c.handledByView) v.Handle(kCmd);
        if (c.handledByClient) cl.Handle(kCmd);
        road.Add(&ed.table, CommandRouter::Role::kEditor);
        road.Add(&v.table, CommandRouter::Role::kPrimary);
        road.Add(&doc.table, CommandRouter::Role::kPrimary);
        road.Add(&cl.table, CommandRouter::Role::kDefault);
        const CommandState state = road.Query(kCmd);
        EXPECT_EQ(state.enabled, c.expectEnabled);
        EXPECT_EQ(editorRan, c.editorEnables);
        // What the editor's enabler set is kept when a later one decides.
        EXPECT_EQ(state.checked, c.editorEnables);
    }
}

TEST_F(CommandRouterTest, EnablersGiveCheckMarkAndText) {
    client.table.SetEnabler(2243, [](CommandState& state) {
        state.enabled = true;
        state.checked = true;
        state.SetText(CStringW(u"Warnings"));
    });
    client.table.SetDisabled(2141);
    client.Handle(2141);
    Build(false);
    const CommandState warnings = router.Query(2243);
    EXPECT_TRUE(warnings.enabled);
    EXPECT_TRUE(warnings.checked);
    ASSERT_TRUE(warnings.hasText);
    EXPECT_TRUE(warnings.text.EqualsText(u"Warnings"));
    // A handler does not enable a command whose enabler answers disabled.
    EXPECT_FALSE(router.Query(2141).enabled);
    EXPECT_FALSE(router.Query(2141).hasText);
}

TEST_F(CommandRouterTest, AHandlerMayRemoveItselfWhileRunning) {
    client.table.SetHandler(kCmd, [this] {
        client.table.SetHandler(kCmd, {});
        ran.push_back("once");
    });
    Build(false);
    EXPECT_TRUE(router.Execute(kCmd));
    EXPECT_FALSE(router.Execute(kCmd));
    EXPECT_EQ(ran, std::vector<std::string>{"once"});
}

// A link's around runs its handlers, and only its own: the window holds its
// document around the commands of the document's links and of no other.
TEST_F(CommandRouterTest, ALinksAroundWrapsOnlyItsOwnHandlers) {
    view.Handle(kCmd);
    window.Handle(2143);
    const CommandRouter::Around around = [this](const std::function<bool()>& run) {
        ran.push_back("hold");
        const bool result = run();
        ran.push_back("release");
        return result;
    };
    router.Add(&view.table, CommandRouter::Role::kPrimary, {}, around);
    router.Add(&window.table, CommandRouter::Role::kDefault);
    EXPECT_TRUE(router.Execute(kCmd));
    EXPECT_EQ(ran, (std::vector<std::string>{"hold", "view", "release"}));
    ran.clear();
    EXPECT_TRUE(router.Execute(2143));
    EXPECT_EQ(ran, std::vector<std::string>{"window"});
    EXPECT_FALSE(router.Execute(2144)) << "no handler, nothing held";
    EXPECT_EQ(ran, std::vector<std::string>{"window"});
}

} // namespace
