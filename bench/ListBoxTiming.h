#pragma once
// What the dialog timing programs share: the median of several runs, the
// wall time of one piece of work, and the list box (dialog 4023) built over
// rows, filled, shown and hidden again, the yardstick of list dialogs.

#include "app/frame/DlgInputBoxLista.h"
#include "core/CStringW.h"
#include "core/ListaContCampo.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Milliseconds.
inline double TimeOnce(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Milliseconds for the list box over rows with the row keyed selectKey chosen.
inline double TimeListBoxShown(const ListaContCampo& rows, const CStringW& selectKey) {
    return TimeOnce([&] {
        DlgInputBoxLista box(nullptr, CStringW(u"Account"));
        box.Choice().rows = rows;
        box.Choice().result = selectKey;
        box.show();
        QApplication::processEvents();
        box.hide();
    });
}
