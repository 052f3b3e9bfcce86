#pragma once
// What the page set-up dialog (4046) holds and decides, without its window:
// a working copy of a view's print setup and the texts and boxes its
// controls show. Margins are shown in centimetres and read back with
// ToHundredths, so a text without a point takes the user's decimal mark;
// the zoom edit shows the absolute value and the shrink box the sign.
// Store puts the controls into the copy, which the caller reads after OK;
// texts 3 to 7 and the reserved fields pass through untouched.

#include "core/CStringW.h"
#include "document/ViewPrintSetup.h"

#include <array>

class DlgDefTabStampaModel {
public:
    static constexpr int kDialogId = 4046;
    static constexpr int kHelpTopic = 2234;
    // The zoom typed is kept within these percentages.
    static constexpr int kMinZoom = 30;
    static constexpr int kMaxZoom = 300;

    DlgDefTabStampaModel(const ViewPrintSetup& setup, const CStringW& title);

    const CStringW& GetTitle() const { return title_; }
    // The dialog's own caption followed by " [", the title and "]".
    CStringW Caption(const CStringW& dialogCaption) const;

    // The controls' contents, read and written by the form.
    CStringW headerLeft;
    CStringW headerRight;
    CStringW marginLeft;
    CStringW marginRight;
    CStringW marginTop;
    CStringW marginBottom;
    // In the order of ViewPrintSetup::IncludeFlag.
    std::array<bool, ViewPrintSetup::kIncludeFlagCount> include{};
    CStringW zoom;
    bool shrinkToPageWidth = false;
    bool landscape = false;

    // OK: the controls into the working copy.
    void Store();
    const ViewPrintSetup& GetSetup() const { return setup_; }

    // The zoom a typed text gives: its integer within 30..300, negated to
    // shrink to the page width.
    static int ZoomFromText(const CStringW& text, bool shrink);

private:
    ViewPrintSetup setup_;
    CStringW title_;
};
