/*
 * Keeps one process-wide progress hook: Current hands back the installed hook, or a static one
 * whose Begin, Step and End do nothing, so callers never need a null check.
 */
#include "document/RigaListProgress.h"

namespace {

RigaListProgress g_silent;
// Not owned here; Install(nullptr) sets it back to null, and Current then returns g_silent again.
RigaListProgress* g_installed = nullptr;

} // namespace

RigaListProgress::~RigaListProgress() = default;

void RigaListProgress::Begin(int) {}

void RigaListProgress::Step(int) {}

void RigaListProgress::End() {}

RigaListProgress& RigaListProgress::Current() {
    return g_installed ? *g_installed : g_silent;
}

void RigaListProgress::Install(RigaListProgress* hook) {
    g_installed = hook;
}
