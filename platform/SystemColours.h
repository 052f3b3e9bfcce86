#pragma once
// The desktop's colours for window parts (text, window, selection, 3D button
// faces and shadows, captions). The program installs the window system's
// palette; until then, and in tests, a fixed palette answers.

#include "platform/Colour.h"

class SystemColours {
public:
    enum Id {
        kWindowText = 0,
        kWindow,
        kHighlight,
        kHighlightText,
        kButtonFace,
        kButtonShadow,
        kButtonHighlight,
        kButtonText,
        kDarkShadow3D,
        kGrayText,
        kActiveCaption,
        kCaptionText,
        kCount
    };

    virtual ~SystemColours() = default;
    // Any id outside the list answers black.
    virtual Colour Get(int id) const = 0;
};

const SystemColours& CurrentSystemColours();
// Installs a palette (not owned); returns the one it replaces (null when none
// was installed); null restores the fixed palette.
const SystemColours* InstallSystemColours(const SystemColours* colours);

// A palette of fixed colours: the light desktop colours by default, each
// changeable; for tests and for running without a window system.
class FixedSystemColours : public SystemColours {
public:
    FixedSystemColours();
    Colour Get(int id) const override;
    void Set(int id, Colour colour);

private:
    Colour colours_[kCount];
};
