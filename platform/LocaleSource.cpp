/*
 * Keeps the installed locale source in an atomic pointer; when it is null CurrentLocaleSource
 * returns the fixed default values.
 */
#include "platform/LocaleSource.h"

#include <atomic>

namespace {
const FixedLocaleSource g_defaultSource;
std::atomic<const LocaleSource*> g_source{nullptr};
} // namespace

const LocaleSource& CurrentLocaleSource() {
    const LocaleSource* s = g_source.load(std::memory_order_acquire);
    return s ? *s : g_defaultSource;
}

const LocaleSource* InstallLocaleSource(const LocaleSource* source) {
    return g_source.exchange(source, std::memory_order_acq_rel);
}
