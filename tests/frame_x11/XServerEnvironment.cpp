// The window tests whose faults show only under a real window system run in
// one application object on an X server of their own (OwnXServer: it picks a
// free display itself, so parallel runs never collide, and the application
// connects only once it accepts connections), stopped at the end. The server
// also goes when the process dies (a time-out included).
#include "OwnXServer.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

class XServerEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(server_.Start()) << server_.Error();
        setenv("DISPLAY", server_.Display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        static int argc = 1;
        static char name[] = "frame_x11_tests";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override {
        app_.reset();
        server_.Stop();
    }

private:
    OwnXServer server_{"1280x1024x24"};
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new XServerEnvironment);

} // namespace
