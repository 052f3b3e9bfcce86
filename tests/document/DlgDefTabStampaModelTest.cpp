// The page set-up dialog's model: what a stored print setup shows, what the
// controls store, and stored or typed values far outside any page.
#include "document/DlgDefTabStampaModel.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// Turns a model text into a std::u16string so gtest can compare it with char16_t literals and
// print both sides on failure.
std::u16string S(const CStringW& text) {
    return std::u16string(text.Characters());
}

// The margins differ in sign (left and top are margin, right is -margin, bottom 0), and print text
// n is the single letter 'A' + n, so text 1 is "B" and text 2 is "C"; the two reserved fields
// carry values that Store must hand back untouched.
ViewPrintSetup Stored(int zoom, int margin) {
    ViewPrintSetup setup;
    setup.Zoom = zoom;
    setup.MarginLeft = margin;
    setup.MarginRight = -margin;
    setup.MarginTop = margin;
    setup.MarginBottom = 0;
    for (int text = 1; text <= ViewPrintSetup::kPrintTextCount; ++text)
        setup.SetPrintText(text, CStringW(std::u16string(1, u'A' + text).c_str()));
    setup.Reserved1 = 7;
    setup.Reserved4 = -9;
    return setup;
}

} // namespace

// The shown zoom is the stored zoom's magnitude, and a negative stored zoom turns
// shrinkToPageWidth on; Store holds the magnitude to 30..300 and takes the sign from the check
// box, so -10 shows "10" and returns as -30, and INT_MIN shows "2147483648" without overflow.
// Margins are hundredths of a centimetre shown with two decimals (-5 shows "-0.05 cm") and return
// unchanged.
TEST(DlgDefTabStampaModel, StoredValuesShowAndComeBackUnchangedOrWithinTheZoomRange) {
    const struct {
        int zoom;
        int margin;
        const char16_t* zoomShown;
        bool shrink;
        const char16_t* marginShown;
        const char16_t* minusMarginShown;
        int zoomStored;
    } cases[] = {
        {-100, 100, u"100", true, u"1.00 cm", u"-1.00 cm", -100},
        {150, 250, u"150", false, u"2.50 cm", u"-2.50 cm", 150},
        {0, -5, u"0", false, u"-0.05 cm", u"0.05 cm", 30},
        {INT_MAX, INT_MAX, u"2147483647", false, u"21474836.47 cm", u"-21474836.47 cm", 300},
        {INT_MIN, INT_MIN + 1, u"2147483648", true, u"-21474836.47 cm", u"21474836.47 cm", -300},
        {-10, 1, u"10", true, u"0.01 cm", u"-0.01 cm", -30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        // The INT_MIN case uses INT_MIN + 1 as margin so that the negated right margin stays a
        // representable int.
        const ViewPrintSetup stored = Stored(c.zoom, c.margin);
        DlgDefTabStampaModel model(stored, CStringW(u"Main"));
        EXPECT_EQ(S(model.zoom), c.zoomShown);
        EXPECT_EQ(model.shrinkToPageWidth, c.shrink);
        EXPECT_EQ(S(model.marginLeft), c.marginShown);
        EXPECT_EQ(S(model.marginRight), c.minusMarginShown);
        EXPECT_EQ(S(model.marginBottom), u"0.00 cm");
        EXPECT_EQ(S(model.headerLeft), u"B");
        EXPECT_EQ(S(model.headerRight), u"C");

        // After Store, GetSetup holds the controls' values; print texts, Include and the reserved
        // fields are compared with the stored input to show Store keeps them.
        model.Store();
        const ViewPrintSetup& back = model.GetSetup();
        EXPECT_EQ(back.Zoom, c.zoomStored);
        EXPECT_EQ(back.MarginLeft, c.margin);
        EXPECT_EQ(back.MarginRight, -c.margin);
        EXPECT_EQ(back.MarginTop, c.margin);
        EXPECT_EQ(back.MarginBottom, 0);
        for (int text = 1; text <= ViewPrintSetup::kPrintTextCount; ++text)
            EXPECT_EQ(back.GetPrintText(text), stored.GetPrintText(text)) << text;
        EXPECT_EQ(back.Reserved1, 7);
        EXPECT_EQ(back.Reserved4, -9);
        EXPECT_EQ(back.Include, stored.Include);
    }
}

// Only marginTop and zoom are typed. "1e400" keeps the digits "1400", read as 1400.00 cm, that is
// 140000 hundredths, while its zoom reads the leading "1" and rises to the lower bound 30.
TEST(DlgDefTabStampaModel, TypedMarginsAndZoomsThatAreNoNumbers) {
    const std::u16string megabyte(1 << 20, u'9');
    const struct {
        std::u16string typed;
        int margin;
        int zoom;
    } cases[] = {
        {u"abc", 0, 30},
        {u"", 0, 30},
        {u"-5", -500, 30},
        // Only digits, "-" and "." count; the zoom reads its leading digits.
        {u"1e400", 140000, 30},
        {u"2.5.7 cm", 0, 30},
        // Too long to be an amount: read as 0; the zoom saturates.
        {megabyte, 0, 300},
    };
    for (const auto& c : cases) {
        // Each char16_t is narrowed to char, which holds for these ASCII inputs, and only the
        // first 20 are kept so the megabyte case does not flood the output.
        SCOPED_TRACE(std::string(c.typed.begin(), c.typed.begin() + std::min<size_t>(c.typed.size(), 20)));
        DlgDefTabStampaModel model(ViewPrintSetup(), CStringW(u"Main"));
        model.marginTop = CStringW(c.typed.c_str());
        model.zoom = CStringW(c.typed.c_str());
        // With the check box off the stored zoom stays positive, so each expected zoom is the
        // bounded magnitude.
        model.shrinkToPageWidth = false;
        model.Store();
        EXPECT_EQ(model.GetSetup().MarginTop, c.margin);
        EXPECT_EQ(model.GetSetup().Zoom, c.zoom);
    }
}

// The caption is the given title followed by the view name passed at construction, in square
// brackets.
TEST(DlgDefTabStampaModel, TheCaptionNamesTheView) {
    DlgDefTabStampaModel model(ViewPrintSetup(), CStringW(u"Base view"));
    EXPECT_EQ(S(model.Caption(CStringW(u"Page Setup"))), u"Page Setup [Base view]");
}
