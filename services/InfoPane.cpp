/*
 * Holds the single program-wide pane pointer; SetInfoPane swaps it in and hands back the one it
 * replaced.
 */
#include "services/InfoPane.h"

namespace {
InfoPane* installedPane = nullptr;
} // namespace

InfoPane::~InfoPane() = default;

InfoPane* GetInfoPane() {
    return installedPane;
}

InfoPane* SetInfoPane(InfoPane* pane) {
    InfoPane* previous = installedPane;
    installedPane = pane;
    return previous;
}
