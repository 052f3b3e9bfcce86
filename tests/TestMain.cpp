// Every test program runs with the core globals in place, as the program does.
#include "core/CoreGlobals.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    InitCoreGlobals();
    const int rc = RUN_ALL_TESTS();
    DestroyCoreGlobals();
    return rc;
}
