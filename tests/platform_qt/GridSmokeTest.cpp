// The grid view on screen: a table of 100,000 rows shown in the Qt grid host,
// grabbed as the user would see it, and the same paint recorded through a tee
// so the Qt canvas and the recording canvas are seen to get the same ops.
#include "tests/grid/ViewTestSupport.h"

#include "services/ProgramSettings.h"
#include "core/LocaleInfo.h"
#include "grid/DrawingSet.h"
#include "grid/FontCache.h"
#include "platform/LocaleSource.h"
#include "platform/qt/QtGridHost.h"
#include "platform/qt/QtImageCanvas.h"
#include "platform/qt/QtSystemColours.h"
#include "platform/test/RecordingCanvas.h"
#include "platform/test/TeeCanvas.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

Colour At(const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return Colour(c.red(), c.green(), c.blue());
}

bool IsRed(Colour c) {
    return c.red > 200 && c.green < 80 && c.blue < 80;
}

// The desktop palette, the fonts on disk and a screen device on an image at
// 96 dpi, so fonts measure on the screen's terms everywhere.
class GridSmokeTest : public ::testing::Test {
protected:
    GridSmokeTest() : screen_(1, 1, 96), window_(host_, grid_.document.get()) {
        LocaleValues v;
        v.decimalSeparator = u".";
        v.thousandsSeparator = u"'";
        v.shortDatePattern = u"dd.mm.yyyy";
        locale_ = FixedLocaleSource(v);
        previousLocale_ = InstallLocaleSource(&locale_);
        ReloadLocaleInfoCache();
        previousColours_ = InstallSystemColours(&colours_);
        previousScreen_ = InstallScreenCanvas(&screen_.GetCanvas());
        ProgramSettings settings;
        settings.guiFontName = CStringW(u"DejaVu Sans");
        settings.FontName = CStringW(u"DejaVu Sans");
        SetScreenFontSettings(CStringW(u"DejaVu Sans"), 100);
        SetScreenDrawingSet(std::make_unique<DrawingSet>(screen_.GetCanvas(), false, 100, settings));
        host_.resize(800, 600);
    }
    ~GridSmokeTest() override {
        host_.SetClient(nullptr);
        grid_.document.reset();
        grid_.views.DeleteAll();
        ScreenFontCache().Clear();
        SetScreenDrawingSet(nullptr);
        InstallScreenCanvas(previousScreen_);
        InstallSystemColours(previousColours_);
        InstallLocaleSource(previousLocale_);
        ReloadLocaleInfoCache();
    }

    ODTView* ShowLedger() {
        ODTabDati* table = grid_.MakeLedger(100000, 49999);
        ODTView* view = grid_.OpenView(table, window_);
        DataUnitPosition at;
        at.unitId = table->GetUnitId();
        at.row = 49999;
        at.column = 1;
        view->ShowAt(at);
        return view;
    }

    FixedLocaleSource locale_;
    const LocaleSource* previousLocale_ = nullptr;
    QtSystemColours colours_;
    const SystemColours* previousColours_ = nullptr;
    QtImageCanvas screen_;
    Canvas* previousScreen_ = nullptr;
    GridDocument grid_;
    QtGridHost host_;
    TestDataWindow window_;
};

} // namespace

TEST_F(GridSmokeTest, TheWindowShowsTheGridWithARedNegativeAmount) {
    ODTView* view = ShowLedger();
    host_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host_));
    QApplication::processEvents();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("grid.png");
    ASSERT_TRUE(host_.grab().toImage().save(path, "PNG"));
    if (const char* keep = std::getenv("ORV_KEEP_PNG")) host_.grab().save(QString::fromUtf8(keep), "PNG");
    QImage image;
    ASSERT_TRUE(image.load(path));
    image = image.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.width(), 800);

    // The row header of the cursor's row: the face colour beside its number,
    // the shadow line on its right.
    const PixelRect band = view->RowBand(49999);
    const int headerRight = view->RowHeaderWidth();
    ASSERT_FALSE(band.IsEmpty());
    EXPECT_EQ(At(image, 1, band.bottom - 3), colours_.Get(SystemColours::kButtonFace));
    EXPECT_EQ(At(image, headerRight - 1, band.top + 5), colours_.Get(SystemColours::kButtonShadow));
    // Column titles on the face colour above the cells.
    EXPECT_EQ(At(image, headerRight + 2, view->DataArea().top + view->TitleHeight() - 3),
              colours_.Get(SystemColours::kButtonFace));

    // Red only inside the amount's cell, and some of it there.
    PixelRect cell;
    ASSERT_TRUE(view->CellRect(Posizione(49999, 1), cell));
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!IsRed(At(image, x, y))) continue;
            EXPECT_TRUE(cell.Contains(x, y)) << x << "," << y;
            ++red;
        }
    }
    EXPECT_GT(red, 20);
    // Other amounts are dark text on the window colour, right-aligned.
    PixelRect other;
    ASSERT_TRUE(view->CellRect(Posizione(49990, 1), other));
    const Colour window = colours_.Get(SystemColours::kWindow);
    int dark = 0;
    for (int y = other.top; y < other.bottom - 1; ++y)
        for (int x = other.left; x < other.right - 1; ++x)
            if (At(image, x, y).red < 100) ++dark;
    EXPECT_GT(dark, 20);
    EXPECT_EQ(At(image, other.left + 2, other.top + 1), window);
    // Right of the last column there are no cells: the window colour.
    EXPECT_EQ(At(image, 700, band.top + 5), window);
}

TEST_F(GridSmokeTest, TheQtCanvasGetsTheOpsTheRecordingCanvasRecords) {
    ODTView* view = ShowLedger();
    const PixelRect client = host_.ClientRect();

    QtImageCanvas teeTarget(800, 600, 96);
    RecordingCanvas viaTee;
    TeeCanvas tee(teeTarget.GetCanvas(), viaTee);
    tee.PushClip(client);
    view->Paint(tee, client);
    tee.PopClip();

    RecordingCanvas alone;
    alone.PushClip(client);
    view->Paint(alone, client);
    alone.PopClip();
    ASSERT_GT(alone.Ops().size(), 500u);
    EXPECT_EQ(viaTee.Ops(), alone.Ops());

    // What the tee drew is what the window shows, outside the scroll bars.
    host_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host_));
    QApplication::processEvents();
    const QImage shown = host_.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage drawn = teeTarget.Finish().convertToFormat(QImage::Format_RGB32);
    const PixelRect data = view->DataArea();
    int differing = 0;
    for (int y = data.top; y < data.bottom; ++y)
        for (int x = data.left; x < data.right; ++x)
            if (shown.pixel(x, y) != drawn.pixel(x, y)) ++differing;
    EXPECT_EQ(differing, 0);
}
