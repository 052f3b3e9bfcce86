// The grid's painters drawn through the Qt canvas: the pixels they leave, and
// the op stream that reaches Qt compared with the recording canvas's.
#include "services/ProgramSettings.h"
#include "core/LocaleInfo.h"
#include "core/Utf8.h"
#include "grid/CellPainterView.h"
#include "grid/CellaListaViste.h"
#include "grid/CellaNormale.h"
#include "grid/CellaTitolo.h"
#include "grid/DrawingSet.h"
#include "grid/FontCache.h"
#include "platform/FontSource.h"
#include "platform/LocaleSource.h"
#include "platform/qt/QtImageCanvas.h"
#include "platform/qt/QtSystemColours.h"
#include "platform/test/RecordingCanvas.h"
#include "platform/test/TeeCanvas.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

Colour At(const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return Colour(c.red(), c.green(), c.blue());
}

// The desktop palette, the fonts on disk, a fixed locale, and a screen device
// on an image at 96 dpi.
class QtPaintersTest : public ::testing::Test, public CellPainterView {
protected:
    QtPaintersTest() : screen_(1, 1, 96) {
        LocaleValues v;
        v.decimalSeparator = u".";
        v.thousandsSeparator = u"'";
        locale_ = FixedLocaleSource(v);
        previousLocale_ = InstallLocaleSource(&locale_);
        ReloadLocaleInfoCache();
        previousColours_ = InstallSystemColours(&colours_);
        ProgramSettings settings;
        settings.guiFontName = W("DejaVu Sans");
        settings.FontName = W("DejaVu Sans");
        set_ = std::make_unique<DrawingSet>(screen_.GetCanvas(), false, 100, settings);
    }
    ~QtPaintersTest() override {
        cache_.Clear();
        set_.reset();
        InstallSystemColours(previousColours_);
        InstallLocaleSource(previousLocale_);
        ReloadLocaleInfoCache();
    }

    const FontCacheEntry* FontForStyle(int style) override {
        if (const FontCacheEntry* e = cache_.Find(style)) return e;
        return cache_.Add(screen_.GetCanvas(), style, W("DejaVu Sans"), 100);
    }
    const DrawingSet& GetDrawingSet() const override { return *set_; }
    int FormattingLanguage() const override { return 0; }

    static CStringW W(const char* s) { return Utf8ToText(s); }

    // A row header, a text cell, a negative amount wider than its cell (drawn
    // smaller) and a
    // view tab: a small piece of grid.
    void PaintGrid(Canvas& canvas) {
        CellaTitolo header(*this);
        header.SetRect(0, 0, 40, 20);
        header.titlePlacement = CellaBase::kPlaceTop;
        header.bottomLine = true;
        header.highlightSide = CellaBase::kHighlightTop;
        header.SetText(W("500"));
        header.Paint(canvas);

        CellaNormale text(*this);
        text.SetRect(40, 0, 80, 20);
        text.SetText(W("Office rent"));
        text.Paint(canvas);

        CellaNormale amount(*this);
        amount.SetRect(120, 0, 60, 20);
        amount.SetText(W("-1234567.5"));
        amount.dataType = FieldTypeInfo(FieldTypeInfo::kAmount);
        amount.SetFormat(W("#.00"));
        amount.alignment = CellaBase::kRight;
        amount.Paint(canvas);

        CellaListaViste tab(*this);
        tab.SetRect(0, 30, 60, 18);
        tab.inactive = true;
        tab.SetText(W("Base"));
        tab.Paint(canvas);
    }

    FixedLocaleSource locale_;
    const LocaleSource* previousLocale_ = nullptr;
    QtSystemColours colours_;
    const SystemColours* previousColours_ = nullptr;
    QtImageCanvas screen_;
    std::unique_ptr<DrawingSet> set_;
    FontCache cache_;
};

} // namespace

TEST_F(QtPaintersTest, PaintedGridShowsHeaderFaceAndRedAmountInsideItsCell) {
    QtImageCanvas target(200, 60, 96);
    PaintGrid(target.GetCanvas());
    const QImage painted = target.Finish();

    // Through a PNG file, as a grab of the window would be looked at.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("grid.png");
    ASSERT_TRUE(painted.save(path, "PNG"));
    if (const char* keep = std::getenv("ORV_KEEP_PNG")) painted.save(QString::fromUtf8(keep), "PNG");
    QImage image;
    ASSERT_TRUE(image.load(path));
    image = image.convertToFormat(QImage::Format_RGB32);

    const Colour face = CurrentSystemColours().Get(SystemColours::kButtonFace);
    const Colour shadow = CurrentSystemColours().Get(SystemColours::kButtonShadow);
    // Row header: face colour below its highlight line, away from the text.
    EXPECT_EQ(At(image, 2, 17), face);
    EXPECT_EQ(At(image, 37, 10), face);
    EXPECT_EQ(At(image, 39, 10), shadow); // right line
    EXPECT_EQ(At(image, 20, 19), shadow); // bottom line
    // Grid lines of the cells.
    EXPECT_EQ(At(image, 60, 19), set_->gridPen.colour);
    EXPECT_EQ(At(image, 119, 5), set_->gridPen.colour);

    // Red only inside the amount's cell (120..179 across, 0..18 down: its
    // grid lines are on the last column and row), drawn smaller to fit whole.
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const Colour c = At(image, x, y);
            if (c.red > 200 && c.green < 80 && c.blue < 80) {
                EXPECT_TRUE(x >= 121 && x < 179 && y >= 2 && y < 19) << x << "," << y;
                ++red;
            }
        }
    }
    EXPECT_GT(red, 20);
    // The text cell's characters are dark, not red.
    int dark = 0;
    for (int y = 2; y < 18; ++y)
        for (int x = 42; x < 117; ++x)
            if (At(image, x, y).red < 100) ++dark;
    EXPECT_GT(dark, 20);
}

TEST_F(QtPaintersTest, TeeStreamEqualsTheRecordingStreamAndRendersTheSame) {
    // The fonts were made on the Qt screen device, so both runs measure alike.
    QtImageCanvas teeTarget(200, 60, 96);
    RecordingCanvas viaTee;
    TeeCanvas tee(teeTarget.GetCanvas(), viaTee);
    PaintGrid(tee);

    RecordingCanvas alone;
    PaintGrid(alone);
    ASSERT_FALSE(alone.Ops().empty());
    EXPECT_EQ(viaTee.Ops(), alone.Ops());

    QtImageCanvas direct(200, 60, 96);
    PaintGrid(direct.GetCanvas());
    QtImageCanvas replayed(200, 60, 96);
    alone.Replay(replayed.GetCanvas());

    const QImage a = teeTarget.Finish();
    EXPECT_TRUE(a == direct.Finish());
    EXPECT_TRUE(a == replayed.Finish());
}
