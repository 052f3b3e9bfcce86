/*
 * Base behaviour of the portal: a version request is never sent, and no version text ever arrives.
 */
#include "services/InternetPortal.h"

InternetPortal::~InternetPortal() = default;

bool InternetPortal::RequestVersion(std::function<void()> /*onAnswer*/) {
    return false;
}

CStringW InternetPortal::GetVersionText() const {
    return CStringW();
}
