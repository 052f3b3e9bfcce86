/*
 * Holds the current text source in an atomic pointer, so it may be installed and read on different
 * threads; while none is installed, an empty map answers.
 */
#include "platform/TextSource.h"

#include <atomic>

namespace {
const MapTextSource g_emptySource;
std::atomic<const TextSource*> g_source{nullptr};
} // namespace

const TextSource& CurrentTextSource() {
    const TextSource* s = g_source.load(std::memory_order_acquire);
    return s ? *s : g_emptySource;
}

const TextSource* InstallTextSource(const TextSource* source) {
    return g_source.exchange(source, std::memory_order_acq_rel);
}
