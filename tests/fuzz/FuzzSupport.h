#pragma once
// What every fuzz entry shares: the core's globals and a message manager made
// once (libFuzzer calls the entry from its own main), the leak checker told
// about fontconfig, and a check that stops the run with a message when a
// property of the input does not hold.

#include "core/CoreGlobals.h"
#include "services/MsgMgr.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

// Fontconfig keeps its parsed configuration where the leak checker cannot see
// it until FcFini, which nothing here calls.
extern "C" __attribute__((used)) inline const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace fuzz {

inline MsgMgr& Setup() {
    static MsgMgr* messages = [] {
        InitCoreGlobals();
        auto* m = new MsgMgr();
        SetMsgMgr(m);
        return m;
    }();
    return *messages;
}

// A broken property is a finding like a crash: libFuzzer keeps the input.
inline void Check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

// A folder of the run's own under /tmp, made once; empty when it cannot be.
inline const std::string& ScratchFolder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/orv-fuzz-XXXXXX";
        return std::string(mkdtemp(pattern) ? pattern : "");
    }();
    return folder;
}

// For an entry that reads its input from a file: the bytes written as name
// in the scratch folder; the path, empty when there is no folder.
inline std::string WriteInputFile(const std::string& bytes, const char* name) {
    if (ScratchFolder().empty()) return {};
    const std::string path = ScratchFolder() + "/" + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

} // namespace fuzz
