#pragma once
// The desktop colours read from the application's Qt palette. The palette has
// no caption colours; the active caption takes the selection colours.
// Reload after the desktop's colours change.

#include "platform/SystemColours.h"

class QtSystemColours : public SystemColours {
public:
    // Needs the application object.
    QtSystemColours();
    Colour Get(int id) const override;
    void Reload();

private:
    Colour colours_[kCount];
};
