// Program entry. Until the main window exists the program answers its command
// line and exits.
#include "core/CoreGlobals.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    InitCoreGlobals();
    int rc = 0;
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("Orvane 5.0.12\n");
    } else {
        std::printf("Orvane 5.0.12\nusage: orvane --version\n");
    }
    DestroyCoreGlobals();
    return rc;
}
