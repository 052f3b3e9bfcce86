#pragma once
// The download manager of the portal (news, highlights, the newest program
// version). The portal does not exist yet: this first implementation never
// sends a request and never has an answer, so the version check of the client
// finds nothing to offer. The portal's own issue derives from it.

#include "core/CStringW.h"

#include <functional>

class InternetPortal {
public:
    InternetPortal() = default;
    InternetPortal(const InternetPortal&) = delete;
    InternetPortal& operator=(const InternetPortal&) = delete;
    virtual ~InternetPortal();

    // Asks for the newest program version; onAnswer runs on the GUI thread
    // when an answer arrived. False when no request was sent (always, here).
    virtual bool RequestVersion(std::function<void()> onAnswer);
    // The newest version text received; empty while none arrived.
    virtual CStringW GetVersionText() const;
};
