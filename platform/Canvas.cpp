#include "platform/Canvas.h"

namespace {
Canvas* g_screenCanvas = nullptr;
}

Canvas* CurrentScreenCanvas() {
    return g_screenCanvas;
}

Canvas* InstallScreenCanvas(Canvas* canvas) {
    Canvas* previous = g_screenCanvas;
    g_screenCanvas = canvas;
    return previous;
}
