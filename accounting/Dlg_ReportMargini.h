#pragma once
// The margins page (dialog 9012) without a window: seven edits showing the
// margins bag's tenths of a millimetre as centimetres. The right margin is
// shown but cannot be edited.

#include "core/CStringW.h"

#include <array>

class ContCampo;

class Dlg_ReportMargini {
public:
    static constexpr int kDialogId = 9012;
    static constexpr int kHelpTopic = 2282;
    // Edits and the margin key each one edits, in the page's order.
    static constexpr std::array<int, 7> kEditControls = {20, 24, 21, 23, 25, 26, 27};
    static constexpr std::array<int, 7> kEditKeys = {1, 2, 3, 4, 7, 8, 10};
    static constexpr int kRightEdit = 3;

    explicit Dlg_ReportMargini(ContCampo& margins);

    // The edits from the bag; the right margin disabled.
    void Setup();
    // Each edit read as hundredths into its key (0 removes the key); never refuses.
    void StoreOptions();

    std::array<CStringW, 7> edits;
    std::array<bool, 7> editEnabled{};

private:
    ContCampo& margins_;
};
