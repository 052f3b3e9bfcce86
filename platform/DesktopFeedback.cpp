/*
 * Hands out the installed feedback through an atomic pointer; with none installed, a default
 * instance whose methods do nothing or answer false.
 */
#include "platform/DesktopFeedback.h"

#include <atomic>

namespace {
const DesktopFeedback g_silent;
std::atomic<const DesktopFeedback*> g_feedback{nullptr};
} // namespace

const DesktopFeedback& CurrentDesktopFeedback() {
    const DesktopFeedback* f = g_feedback.load(std::memory_order_acquire);
    return f ? *f : g_silent;
}

const DesktopFeedback* InstallDesktopFeedback(const DesktopFeedback* feedback) {
    return g_feedback.exchange(feedback, std::memory_order_acq_rel);
}
