#include "platform/qt/XkbLockIndicators.h"

#include "platform/qt/X11Application.h"

#include <QByteArray>
#include <QGuiApplication>

// Xlib last: its macros (None, Bool, Status ...) would clash with Qt's names.
#include <X11/XKBlib.h>

namespace {

// The lights' names in every keymap the X server ships.
constexpr const char* kLightNames[XkbLockIndicators::kLockCount] = {"Caps Lock", "Num Lock", "Scroll Lock"};

} // namespace

std::unique_ptr<XkbLockIndicators> XkbLockIndicators::Open() {
#if QT_CONFIG(xcb)
    auto* x11 = X11Application();
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return nullptr;
    int opcode = 0;
    int eventBase = 0;
    int errorBase = 0;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    if (!XkbQueryExtension(display, &opcode, &eventBase, &errorBase, &major, &minor)) return nullptr;
    std::unique_ptr<XkbLockIndicators> indicators(new XkbLockIndicators(display, eventBase));
    indicators->Refresh();
    // Told of every change of the lights, whichever window had the key.
    XkbSelectEventDetails(display, XkbUseCoreKbd, XkbIndicatorStateNotify, XkbAllIndicatorsMask,
                          XkbAllIndicatorsMask);
    XFlush(display);
    QCoreApplication::instance()->installNativeEventFilter(indicators.get());
    return indicators;
#else
    return nullptr;
#endif
}

XkbLockIndicators::XkbLockIndicators(_XDisplay* display, int eventBase)
    : display_(display), eventBase_(eventBase) {
    for (int i = 0; i < kLockCount; ++i)
        lights_[i].name = XInternAtom(display_, kLightNames[i], False);
    reread_.setSingleShot(true);
    reread_.setInterval(0);
    QObject::connect(&reread_, &QTimer::timeout, [this] {
        if (Refresh() && onChange_) onChange_();
    });
}

XkbLockIndicators::~XkbLockIndicators() {
    // The dispatcher forgets this filter in the base destructor.
    reread_.stop();
}

bool XkbLockIndicators::Refresh() {
    bool changed = false;
    for (Light& light : lights_) {
        int index = 0;
        Bool on = False;
        const bool present =
            XkbGetNamedIndicator(display_, light.name, &index, &on, nullptr, nullptr) == True;
        const bool lit = present && on == True;
        changed = changed || present != light.present || lit != light.on;
        light.present = present;
        light.on = lit;
    }
    return changed;
}

bool XkbLockIndicators::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) {
    // An X event starts with its type (the top bit marks a sent one); the
    // keyboard extension's events share one type and name their kind next.
    if (!message || eventType != "xcb_generic_event_t") return false;
    const auto* bytes = static_cast<const unsigned char*>(message);
    if ((bytes[0] & 0x7f) == eventBase_ && bytes[1] == XkbIndicatorStateNotify) reread_.start();
    return false;
}
