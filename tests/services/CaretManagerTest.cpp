#include "services/CaretManager.h"

#include "services/CaretDisplay.h"
#include "services/CaretWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FakeCaretWindow : public CaretWindow {
public:
    explicit FakeCaretWindow(std::string name, bool hasHandle = true)
        : name(std::move(name)), hasHandle(hasHandle) {}
    bool HasWindowHandle() const override { return hasHandle; }
    std::string name;
    bool hasHandle;
};

// Writes every call as a short line, so a test can compare the whole sequence.
class RecordingCaretDisplay : public CaretDisplay {
public:
    int GetBorderWidth() const override { return 2; }
    void Create(CaretWindow& window, int width, int height) override {
        calls.push_back("create " + Name(window) + " " + std::to_string(width) + "x" +
                        std::to_string(height));
    }
    void Show(CaretWindow& window) override { calls.push_back("show " + Name(window)); }
    void SetPosition(int x, int y) override {
        calls.push_back("at " + std::to_string(x) + "," + std::to_string(y));
    }
    void Hide() override { calls.push_back("hide"); }
    void Destroy() override { calls.push_back("destroy"); }

    std::vector<std::string> calls;

private:
    static std::string Name(CaretWindow& window) { return static_cast<FakeCaretWindow&>(window).name; }
};

class CaretManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        caret_.SetDisplay(&display_);
        caret_.SetAlwaysOnSetting([this] { return alwaysOn_; });
        caret_.SetEnabled(true);
    }

    using Calls = std::vector<std::string>;
    RecordingCaretDisplay display_;
    CaretManager caret_;
    bool alwaysOn_ = false;
    FakeCaretWindow grid_{"grid"};
    FakeCaretWindow editor_{"editor"};
};

TEST_F(CaretManagerTest, ShowsOneCaretAtATime) {
    caret_.Show(&grid_, 18, 40, 60, false);
    EXPECT_EQ(display_.calls, (Calls{"create grid 2x18", "show grid", "at 40,60"}));
    EXPECT_TRUE(caret_.IsShown());
    EXPECT_EQ(caret_.GetOwner(), &grid_);
    EXPECT_EQ(caret_.GetWidth(), 2);
    EXPECT_EQ(caret_.GetHeight(), 18);

    display_.calls.clear();
    caret_.Show(&editor_, 14, 3, 4, false);
    EXPECT_EQ(display_.calls, (Calls{"hide", "create editor 2x14", "show editor", "at 3,4"}));
    EXPECT_EQ(caret_.GetOwner(), &editor_);

    // Only its owner destroys it.
    display_.calls.clear();
    caret_.DestroyFor(&grid_);
    caret_.DestroyFor(nullptr);
    EXPECT_TRUE(display_.calls.empty());
    caret_.DestroyFor(&editor_);
    EXPECT_EQ(display_.calls, (Calls{"hide", "destroy"}));
    EXPECT_FALSE(caret_.IsShown());
    EXPECT_EQ(caret_.GetOwner(), nullptr);
}

TEST_F(CaretManagerTest, AlwaysOnSettingAndEnabling) {
    caret_.Show(&grid_, 18, 1, 1, false);
    display_.calls.clear();

    // With the setting off an "only if always on" request leaves even the current caret alone.
    caret_.Show(&editor_, 18, 5, 5, true);
    EXPECT_TRUE(display_.calls.empty());
    EXPECT_EQ(caret_.GetOwner(), &grid_);

    alwaysOn_ = true;
    caret_.Show(&editor_, 18, 5, 5, true);
    EXPECT_EQ(caret_.GetOwner(), &editor_);

    // The main window going inactive destroys and disables it; nothing shows until it is active again.
    caret_.Destroy();
    caret_.SetEnabled(false);
    display_.calls.clear();
    caret_.Show(&grid_, 18, 1, 1, false);
    EXPECT_TRUE(display_.calls.empty());
    EXPECT_FALSE(caret_.IsShown());

    // A controller without the setting connected counts it as off.
    CaretManager fresh;
    fresh.SetDisplay(&display_);
    fresh.SetEnabled(true);
    fresh.Show(&grid_, 18, 1, 1, true);
    EXPECT_TRUE(display_.calls.empty());
}

TEST_F(CaretManagerTest, WindowWithoutHandleTakesOwnershipOnly) {
    FakeCaretWindow unborn("unborn", false);
    caret_.Show(&grid_, 18, 1, 1, false);
    display_.calls.clear();
    caret_.Show(&unborn, 18, 1, 1, false);
    EXPECT_EQ(display_.calls, (Calls{"hide"}));
    EXPECT_EQ(caret_.GetOwner(), &unborn);
    EXPECT_FALSE(caret_.IsShown());
    // When that window goes, the caret is destroyed and no owner is left behind.
    caret_.DestroyFor(&unborn);
    EXPECT_EQ(caret_.GetOwner(), nullptr);
    EXPECT_EQ(display_.calls.back(), "destroy");

    // Nothing to destroy when no caret was ever made.
    CaretManager fresh;
    RecordingCaretDisplay display;
    fresh.SetDisplay(&display);
    fresh.SetEnabled(true);
    fresh.Show(&unborn, 18, 1, 1, false);
    fresh.Destroy();
    fresh.Show(nullptr, 18, 1, 1, false);
    EXPECT_TRUE(display.calls.empty());
    EXPECT_FALSE(fresh.IsCreated());
}

} // namespace
