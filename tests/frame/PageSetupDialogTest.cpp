// The page set-up dialog (4046) as its Qt form, offscreen, in a locale whose
// decimal mark is the point and in one where it is the comma: what it shows,
// what OK stores, and that Cancel gives the caller nothing.
#include "WindowCommandFixture.h"

#include "app/frame/DlgDefTabStampa.h"
#include "app/frame/QtPromptService.h"
#include "app/frame/TLEdit.h"
#include "core/LocaleInfo.h"
#include "core/Utf8.h"
#include "document/ViewPrintSetup.h"
#include "platform/LocaleSource.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

#include <string>

namespace {

// Turns a CStringW into a u16string, so EXPECT_EQ can compare it with u"" literals and print it.
std::u16string S(const CStringW& text) {
    return std::u16string(text.Characters());
}

// Looks up a control by id and casts it. When the id is missing or the control has another type,
// it records a failure naming the id and returns null.
template <class T> T* Control(OrvDialogWindow& dialog, int id) {
    T* control = qobject_cast<T*>(dialog.Item(id));
    EXPECT_NE(control, nullptr) << id;
    return control;
}

// Margins are held in hundredths of a centimetre: 100 shows as 1.00 cm and -40 as -0.40 cm. A
// negative Zoom is shown as its size with the shrink box checked, as the first test expects for
// -100.
ViewPrintSetup SomeSetup() {
    ViewPrintSetup setup;
    setup.MarginLeft = 100;
    setup.MarginRight = 250;
    setup.MarginTop = 0;
    setup.MarginBottom = -40;
    setup.Zoom = -100;
    setup.Landscape = true;
    // Gives each print text a distinct value, "Text 1" onward. Adding to u'0' yields a digit only
    // while text stays at most 9.
    for (int text = 1; text <= ViewPrintSetup::kPrintTextCount; ++text) {
        std::u16string shown = u"Text ";
        shown += char16_t(u'0' + text);
        setup.SetPrintText(text, CStringW(shown.c_str()));
    }
    setup.SetInclude(ViewPrintSetup::kFileHeader, false);
    setup.SetInclude(ViewPrintSetup::kGrid, true);
    setup.SetInclude(ViewPrintSetup::kLargeFont, true);
    return setup;
}

// A scripted service that can ask, in a locale with the given decimal mark.
class PageSetupDialogTest : public AskablePrompts, public ::testing::WithParamInterface<const char16_t*> {
protected:
    // Installs a fixed locale whose decimal mark is the test parameter. The thousands separator is
    // "." beside the comma and "'" beside the point, so it never equals the decimal mark. The
    // caches are reloaded so the dialog formats and parses with these values.
    PageSetupDialogTest() {
        LocaleValues values;
        values.decimalSeparator = GetParam();
        values.thousandsSeparator = GetParam() == std::u16string(u",") ? u"." : u"'";
        source_ = FixedLocaleSource(values);
        previous_ = InstallLocaleSource(&source_);
        ReloadLocaleInfoCache();
    }
    // Restores the locale source that was active before and reloads the caches, so later tests see
    // the original locale.
    ~PageSetupDialogTest() override {
        InstallLocaleSource(previous_);
        ReloadLocaleInfoCache();
    }
    bool Comma() const { return GetParam() == std::u16string(u","); }

    // The dialog over the setup, the edits typed, the boxes set, then OK.
    static ViewPrintSetup TypeAndOk(const ViewPrintSetup& setup, const std::u16string& margin,
                                    const std::u16string& zoom, bool shrink) {
        // Only the left margin, the zoom and the shrink box are changed. Everything else keeps the
        // value from setup, which the second test relies on.
        DlgDefTabStampa dialog(nullptr, setup, CStringW(u"Main"));
        dialog.show();
        Control<TLEdit>(dialog, DlgDefTabStampa::kControlMarginLeft)->SetText(CStringW(margin.c_str()));
        Control<TLEdit>(dialog, DlgDefTabStampa::kControlZoom)->SetText(CStringW(zoom.c_str()));
        Control<QCheckBox>(dialog, DlgDefTabStampa::kControlShrink)->setChecked(shrink);
        Control<QPushButton>(dialog, OrvDialogWindow::kIdOk)->click();
        // A dialog that rejected the input would not end with OK, and the returned setup would
        // then mean nothing.
        EXPECT_EQ(dialog.result(), OrvDialogWindow::kIdOk);
        return dialog.GetSetup();
    }

private:
    FixedLocaleSource source_;
    const LocaleSource* previous_ = nullptr;
};

TEST_P(PageSetupDialogTest, TheControlsShowTheSetupAndTheCaptionNamesTheView) {
    const ViewPrintSetup setup = SomeSetup();
    DlgDefTabStampa dialog(nullptr, setup, CStringW(u"Main view"));
    dialog.show();
    // The caption wraps the view name given to the constructor in brackets after "Page Setup".
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Page Setup [Main view]");
    EXPECT_EQ(dialog.helpTopic, 2234);
    const struct {
        int id;
        const char16_t* shown;
    } edits[] = {
        {DlgDefTabStampa::kControlHeaderLeft, u"Text 1"},
        {DlgDefTabStampa::kControlHeaderRight, u"Text 2"},
        {DlgDefTabStampa::kControlMarginLeft, u"1.00 cm"},
        {DlgDefTabStampa::kControlMarginRight, u"2.50 cm"},
        {DlgDefTabStampa::kControlMarginTop, u"0.00 cm"},
        {DlgDefTabStampa::kControlMarginBottom, u"-0.40 cm"},
        {DlgDefTabStampa::kControlZoom, u"100"},
    };
    for (const auto& edit : edits)
        EXPECT_EQ(S(Control<TLEdit>(dialog, edit.id)->GetText()), edit.shown) << edit.id;
    EXPECT_TRUE(Control<QCheckBox>(dialog, DlgDefTabStampa::kControlShrink)->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(dialog, DlgDefTabStampa::kControlLandscape)->isChecked());
    // The zoom edit stays enabled whatever the shrink box says.
    EXPECT_TRUE(dialog.Item(DlgDefTabStampa::kControlZoom)->isEnabled());
    // Each include-flag box must match its flag, both those cleared and those set by SomeSetup.
    for (int flag = 0; flag < ViewPrintSetup::kIncludeFlagCount; ++flag)
        EXPECT_EQ(Control<QCheckBox>(dialog, DlgDefTabStampa::kIncludeControls[flag])->isChecked(),
                  setup.GetInclude(flag))
            << flag;
    EXPECT_EQ(Control<QGroupBox>(dialog, DlgDefTabStampa::kControlMargins)->title().toStdString(), "Margins");
    const struct {
        int id;
        const char* text;
    } buttons[] = {{OrvDialogWindow::kIdOk, "&OK"}, {OrvDialogWindow::kIdCancel, "&Cancel"}, {9, "&?"}};
    for (const auto& button : buttons)
        EXPECT_EQ(Control<QPushButton>(dialog, button.id)->text().toStdString(), button.text);
}

// Traced cases: zoom "10" without shrink stores 30 and "500" stores 300, so the value is clamped
// to 30..300. An empty zoom stores 30. With shrink, "80" stores -80 and "abc" stores -30.
// "1,234.5" stores 123450 in both locales.
TEST_P(PageSetupDialogTest, OkStoresMarginsInTheUsersDecimalsAndKeepsTheZoomInRange) {
    const struct {
        const char16_t* margin;
        int pointStored;
        int commaStored;
        const char16_t* zoom;
        bool shrink;
        int zoomStored;
    } cases[] = {
        {u"2.5 cm", 250, 250, u"10", false, 30},
        // Without a point the user's decimal mark is the point.
        {u"2,5 cm", 2500, 250, u"500", false, 300},
        {u"1.00 cm", 100, 100, u"", false, 30},
        {u"cm", 0, 0, u"80", true, -80},
        {u"-1", -100, -100, u"100", true, -100},
        {u"1,234.5", 123450, 123450, u"abc", true, -30},
    };
    for (const auto& c : cases) {
        // Labels any failure with the margin text of the case that caused it.
        SCOPED_TRACE(TextToUtf8(CStringW(c.margin)));
        const ViewPrintSetup setup = SomeSetup();
        const ViewPrintSetup stored = TypeAndOk(setup, c.margin, c.zoom, c.shrink);
        EXPECT_EQ(stored.MarginLeft, Comma() ? c.commaStored : c.pointStored);
        EXPECT_EQ(stored.Zoom, c.zoomStored);
        // The fields the dialog does not show pass through.
        for (int text = 1; text <= ViewPrintSetup::kPrintTextCount; ++text)
            EXPECT_EQ(stored.GetPrintText(text), setup.GetPrintText(text)) << text;
        // MarginRight and MarginBottom keep SomeSetup's values, 250 and -40, because TypeAndOk
        // never touches their edits.
        EXPECT_EQ(stored.MarginRight, 250);
        EXPECT_EQ(stored.MarginBottom, -40);
        EXPECT_EQ(stored.Include, setup.Include);
        EXPECT_TRUE(stored.Landscape);
    }
}

// QtPromptService becomes the active service, so EditPageSetup really opens the dialog.
// AnswerModal's callback fills it in and presses the chosen button; answered confirms the callback
// ran.
TEST_P(PageSetupDialogTest, TextsAndBoxesAreStoredAndCancelGivesTheCallerNothing) {
    QtPromptService dialogs;
    SetPromptService(&dialogs);
    ViewPrintSetup setup = SomeSetup();
    const ViewPrintSetup before = setup;
    // Changes a header, clears the other header, sets the top margin, sets every include box to
    // flag % 3 == 0 and clears landscape. Then it clicks the button passed in.
    const auto work = [](QWidget& modal, int button) {
        auto* dialog = qobject_cast<DlgDefTabStampa*>(&modal);
        // A failed ASSERT here returns only from the lambda. The dialog is then left unanswered,
        // which the answered check reports.
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle().toStdString(), "Page Setup [Main]");
        Control<TLEdit>(*dialog, DlgDefTabStampa::kControlHeaderLeft)->SetText(CStringW(u"Left"));
        Control<TLEdit>(*dialog, DlgDefTabStampa::kControlHeaderRight)->SetText(CStringW());
        Control<TLEdit>(*dialog, DlgDefTabStampa::kControlMarginTop)->SetText(CStringW(u"3 cm"));
        for (int flag = 0; flag < ViewPrintSetup::kIncludeFlagCount; ++flag)
            Control<QCheckBox>(*dialog, DlgDefTabStampa::kIncludeControls[flag])->setChecked(flag % 3 == 0);
        Control<QCheckBox>(*dialog, DlgDefTabStampa::kControlLandscape)->setChecked(false);
        Control<QPushButton>(*dialog, button)->click();
    };
    {
        AnswerModal answer([&](QWidget& modal) { work(modal, OrvDialogWindow::kIdCancel); });
        // Cancel makes EditPageSetup return false, and the checks below confirm setup is left
        // exactly as before.
        EXPECT_FALSE(dialogs.EditPageSetup(setup, CStringW(u"Main")));
        ASSERT_TRUE(answer.answered);
    }
    EXPECT_EQ(setup.MarginTop, before.MarginTop);
    EXPECT_EQ(setup.GetPrintText(1), before.GetPrintText(1));
    EXPECT_EQ(setup.Include, before.Include);
    EXPECT_TRUE(setup.Landscape);
    {
        AnswerModal answer([&](QWidget& modal) { work(modal, OrvDialogWindow::kIdOk); });
        EXPECT_TRUE(dialogs.EditPageSetup(setup, CStringW(u"Main")));
        ASSERT_TRUE(answer.answered);
    }
    // "3 cm" is stored as 300 hundredths. An emptied header is stored as empty, and the untouched
    // third text keeps "Text 3".
    EXPECT_EQ(setup.MarginTop, 300);
    EXPECT_EQ(S(setup.GetPrintText(1)), u"Left");
    EXPECT_EQ(S(setup.GetPrintText(2)), u"");
    EXPECT_EQ(S(setup.GetPrintText(3)), u"Text 3");
    for (int flag = 0; flag < ViewPrintSetup::kIncludeFlagCount; ++flag)
        EXPECT_EQ(setup.GetInclude(flag), flag % 3 == 0) << flag;
    EXPECT_FALSE(setup.Landscape);
    // The zoom edit was never typed in, so -100 comes back unchanged.
    EXPECT_EQ(setup.Zoom, -100);
    // Points the service back at the fixture's prompts before the local dialogs object goes out of
    // scope.
    SetPromptService(&prompts);
}

// Runs each test once with each decimal mark. The generator names the instances Point and Comma,
// since the raw parameter strings cannot serve as test names.
INSTANTIATE_TEST_SUITE_P(DecimalMarks, PageSetupDialogTest, ::testing::Values(u".", u","),
                         [](const ::testing::TestParamInfo<const char16_t*>& info) {
                             return std::u16string(info.param) == u"." ? std::string("Point")
                                                                       : std::string("Comma");
                         });

} // namespace
