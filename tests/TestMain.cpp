// Every test program runs with the core globals in place, as the program does.
#include "core/CoreGlobals.h"

#include <gtest/gtest.h>

// Fontconfig keeps its parsed configuration where the leak checker cannot see
// it until FcFini, which a program sharing the library with the window system
// never calls; the session bus library that Qt's X11 platform loads keeps its
// own until the process ends.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    InitCoreGlobals();
    const int rc = RUN_ALL_TESTS();
    DestroyCoreGlobals();
    return rc;
}
