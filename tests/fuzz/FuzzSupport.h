#pragma once
// What every fuzz entry shares: the core's globals and a message manager made
// once (libFuzzer calls the entry from its own main), the leak checker told
// about fontconfig, and a check that stops the run with a message when a
// property of the input does not hold.

#include "services/MsgMgr.h"
#include "core/CoreGlobals.h"

#include <cstdio>
#include <cstdlib>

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

} // namespace fuzz
