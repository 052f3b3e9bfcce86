/*
 * Tests the Qt canvas by drawing into QtImageCanvas targets and reading the pixels back after
 * Finish, or by querying fonts and page geometry directly. The Row and Column helpers turn a run
 * of pixels into a string, '.' for pure white and '#' for anything else, so expected shapes can be
 * written out literally. The tests check line end points and rectangle edges, nested clips and
 * inversion, text clipping, font metrics, agreement with Qt's own text layout and drawing,
 * wrapped-text measurement, and the page geometry of images, a PDF writer and printers.
 */
#include "platform/qt/QtCanvas.h"

#include "platform/qt/QtFont.h"
#include "platform/qt/QtImageCanvas.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

const Colour kWhite(255, 255, 255);
const Colour kBlack(0, 0, 0);
const Colour kRed(255, 0, 0);

// Drops alpha, so comparisons with kWhite and the other constants look only at red, green and
// blue.
Colour At(const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return Colour(c.red(), c.green(), c.blue());
}

// Covers x from `from` up to but not including `to`; any colour other than exact white, red
// included, shows as '#'.
std::string Row(const QImage& image, int y, int from, int to) {
    std::string s;
    for (int x = from; x < to; ++x)
        s += At(image, x, y) == kWhite ? '.' : '#';
    return s;
}

std::string Column(const QImage& image, int x, int from, int to) {
    std::string s;
    for (int y = from; y < to; ++y)
        s += At(image, x, y) == kWhite ? '.' : '#';
    return s;
}

} // namespace

TEST(QtCanvas, LinesExcludeTheirEndPointAndRectanglesTheirRightAndBottomEdges) {
    QtImageCanvas target(40, 40, 96);
    Canvas& c = target.GetCanvas();
    // A line inks its start pixel and stops one short of its end: rightward from x=2 to 10 inks
    // x=2..9 (row 5), leftward from 10 to 2 inks x=10..3 (row 7), and a line whose start equals
    // its end inks nothing (checked at (30,1)).
    c.DrawLine(2, 5, 10, 5, Pen(kBlack));  // right
    c.DrawLine(10, 7, 2, 7, Pen(kBlack));  // left
    c.DrawLine(5, 20, 5, 12, Pen(kBlack)); // up
    c.DrawLine(7, 12, 7, 20, Pen(kBlack)); // down
    c.DrawLine(30, 1, 30, 1, Pen(kBlack)); // empty
    // Dotted from x=20 to 31 inks every other pixel from the start, x=20, 22, ..., 30, six dots,
    // and leaves the excluded end at 31 white.
    c.DrawLine(20, 30, 31, 30, Pen(kBlack, Pen::kDotted));
    c.FillRect({20, 20, 25, 23}, kRed);
    const QImage image = target.Finish();

    EXPECT_EQ(Row(image, 5, 0, 12), "..########..");
    EXPECT_EQ(Row(image, 7, 0, 12), "...########.");
    EXPECT_EQ(Column(image, 5, 10, 22), "...########.");
    EXPECT_EQ(Column(image, 7, 10, 22), "..########..");
    EXPECT_EQ(At(image, 30, 1), kWhite);
    EXPECT_EQ(Row(image, 30, 19, 33), ".#.#.#.#.#.#..");
    // The rectangle {20,20,25,23} fills x=20..24 and y=20..22: its right and bottom edges are
    // exclusive, so (25,22) and (24,23) stay white.
    EXPECT_EQ(Row(image, 21, 18, 27), "..#####..");
    EXPECT_EQ(Column(image, 22, 18, 25), "..###..");
    EXPECT_EQ(At(image, 24, 22), kRed);
    EXPECT_EQ(At(image, 25, 22), kWhite);
    EXPECT_EQ(At(image, 24, 23), kWhite);
}

TEST(QtCanvas, ClipsNestAndRestoreAndInvertFlipsColours) {
    QtImageCanvas target(40, 40, 96);
    Canvas& c = target.GetCanvas();
    c.PushClip({0, 0, 20, 20});
    // The inner clip is intersected with the outer one rather than replacing it, and PopClip
    // restores the outer clip, which the black fill that follows then proves.
    c.PushClip({10, 10, 30, 30});
    c.FillRect({0, 0, 40, 40}, kRed); // only (10,10)-(20,20)
    c.PopClip();
    c.FillRect({0, 0, 5, 40}, kBlack); // only (0,0)-(5,20)
    c.PopClip();
    c.FillRect({35, 35, 40, 40}, kBlack); // no clip any more
    // Inversion gives each channel 255 minus its value, so the strip x=14..15 turns red (255,0,0)
    // into (0,255,255) and white into black.
    c.InvertRect({14, 0, 16, 40});
    const QImage image = target.Finish();

    EXPECT_EQ(At(image, 10, 10), kRed);
    EXPECT_EQ(At(image, 19, 19), kRed);
    // x=20 lies on the clip's exclusive right edge, so the red fill stops at x=19.
    EXPECT_EQ(At(image, 20, 19), kWhite);
    EXPECT_EQ(At(image, 9, 12), kWhite);
    EXPECT_EQ(At(image, 4, 19), kBlack);
    EXPECT_EQ(At(image, 4, 20), kWhite);
    EXPECT_EQ(At(image, 39, 39), kBlack);
    EXPECT_EQ(At(image, 14, 12), Colour(0, 255, 255)); // red inverted
    EXPECT_EQ(At(image, 15, 30), kBlack);              // white inverted
}

TEST(QtCanvas, TextStaysInsideItsClipAndBelowItsTop) {
    QtImageCanvas target(200, 60, 96);
    Canvas& c = target.GetCanvas();
    const auto font = c.CreateFont(FontRequest{u"DejaVu Sans", -13});
    // The clip starts at y=10 but the text's top is y=20; the check below that ink is only found
    // from y=20 down proves DrawText takes y as the top of the text and draws nothing above it.
    c.PushClip({10, 10, 40, 40});
    c.DrawText(0, 20, u"WWWWWWWWWWWW", *font, kBlack);
    c.PopClip();
    // Wrapping is off, so the long run of M's must be clipped to the 30-pixel-wide rectangle
    // rather than spill to its right.
    c.DrawTextInRect({100, 10, 130, 40}, u"MMMMMMMMMMMMMMM", *font, kBlack,
                     {TextFormat::kLeft, TextFormat::kTop, false});
    const QImage image = target.Finish();

    int inside = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (At(image, x, y) == kWhite) continue;
            const bool inFirst = x >= 10 && x < 40 && y >= 20 && y < 40;
            const bool inSecond = x >= 100 && x < 130 && y >= 10 && y < 40;
            EXPECT_TRUE(inFirst || inSecond) << x << "," << y;
            ++inside;
        }
    }
    EXPECT_GT(inside, 50);
}

TEST(QtCanvas, FontsAndResolution) {
    QtImageCanvas screen(1, 1, 96);
    // The fifth argument makes the image canvas report itself as a printer at 600 dpi.
    QtImageCanvas printer(1, 1, 600, kWhite, true);
    EXPECT_EQ(screen.GetCanvas().DpiY(), 96);
    EXPECT_FALSE(screen.GetCanvas().IsPrinter());
    EXPECT_EQ(printer.GetCanvas().DpiY(), 600);
    EXPECT_TRUE(printer.GetCanvas().IsPrinter());

    const auto font = screen.GetCanvas().CreateFont(FontRequest{u"DejaVu Sans", -13, 400, false, true});
    const auto* qt = dynamic_cast<const QtFont*>(font.get());
    ASSERT_NE(qt, nullptr);
    EXPECT_EQ(qt->GetQFont().pixelSize(), 13);
    EXPECT_TRUE(qt->GetQFont().underline());
    EXPECT_EQ(qt->GetQFont().family(), QString("DejaVu Sans"));
    const TextMetrics& m = font->Metrics();
    EXPECT_GE(m.height, 13);
    EXPECT_EQ(m.height, m.ascent + m.descent);
    // A negative height asks for that pixel size as the character height, so any extra line height
    // is reported as internal leading: a 13-pixel request with a metrics height of 15 gives an
    // internal leading of 2.
    EXPECT_EQ(m.internalLeading, m.height - 13);
    EXPECT_GT(m.maxCharWidth, 0);
    EXPECT_LT(font->TextWidth(u"iii"), font->TextWidth(u"WWW"));
    EXPECT_EQ(font->TextWidth(u""), 0);

    // A positive height is the cell height.
    const auto cell = screen.GetCanvas().CreateFont(FontRequest{u"DejaVu Sans", 20});
    EXPECT_NEAR(cell->Metrics().height, 20, 1);
    const auto bold = screen.GetCanvas().CreateFont(FontRequest{u"DejaVu Sans", -13, 700});
    EXPECT_GT(bold->TextWidth(u"abcdef"), font->TextWidth(u"abcdef"));
}

TEST(QtCanvas, UnshapedTextsMatchQtsFullLayout) {
    QtImageCanvas screen(1, 1, 96);
    for (const int weight : {400, 700}) {
        const auto font = screen.GetCanvas().CreateFont(FontRequest{u"DejaVu Sans", -13, weight});
        const auto* qt = dynamic_cast<const QtFont*>(font.get());
        ASSERT_NE(qt, nullptr);
        const QFontMetrics full(qt->GetQFont());
        // The texts include a kerned pair sequence, accented letters and a currency sign, each
        // checked for both weights.
        for (const char16_t* text :
             {u"Office rent", u"-1'234'567.50", u"\u00C9t\u00E9 \u20AC 12", u"AVAWAY"}) {
            const QString q = QString::fromUtf16(text);
            // The canvas's width must match QFontMetrics exactly, not just closely, since callers
            // lay out cells from it.
            EXPECT_EQ(font->TextWidth(text), full.horizontalAdvance(q)) << q.toStdString();

            // The same pixels as Qt's own text drawing.
            QtImageCanvas ours(120, 20, 96);
            ours.GetCanvas().DrawText(3, 2, text, *font, Colour(0, 0, 0));
            QImage theirs(120, 20, QImage::Format_RGB32);
            theirs.fill(Qt::white);
            QPainter painter(&theirs);
            painter.setFont(qt->GetQFont());
            painter.setPen(Qt::black);
            // Qt draws from the baseline, so the canvas's top-based y of 2 is shifted down by the
            // font's ascent to land on the same pixels.
            painter.drawText(QPoint(3, 2 + font->Metrics().ascent), q);
            painter.end();
            // QImage equality compares every pixel, so any difference in glyph placement or
            // antialiasing fails the test.
            EXPECT_TRUE(ours.Finish() == theirs) << q.toStdString();
        }
    }
    // Texts that need shaping take the full layout and still draw.
    const auto font = screen.GetCanvas().CreateFont(FontRequest{u"DejaVu Sans", -13});
    // The array is null-terminated so it can be passed as a string; only a positive width and some
    // dark pixels are checked here, not an exact match with Qt.
    const char16_t combining[] = {u'e', 0x0301, u'x', 0};
    EXPECT_GT(font->TextWidth(combining), 0);
    QtImageCanvas target(40, 20, 96);
    target.GetCanvas().DrawText(2, 2, combining, *font, Colour(0, 0, 0));
    const QImage image = target.Finish();
    int dark = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            dark += At(image, x, y).red < 128;
    EXPECT_GT(dark, 5);
}

namespace {

// Scans upward from the bottom row and returns one past the lowest row holding any non-white
// pixel, or 0 for a blank image, so it compares directly with a height measured from y=0.
int InkBottom(const QImage& image) {
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = 0; x < image.width(); ++x)
            if (At(image, x, y) != kWhite) return y + 1;
    return 0;
}

} // namespace

TEST(QtCanvas, WrappedTextIsMeasuredAsItIsDrawn) {
    const std::u16string text = u"one two three four five six seven eight nine ten";
    // The widths range from many wrapped lines down to few or one, so a line-count mismatch
    // between measuring and drawing shows at some width.
    for (const int width : {60, 150, 400}) {
        QtImageCanvas target(420, 400, 96);
        Canvas& c = target.GetCanvas();
        const auto font = c.CreateFont(FontRequest{u"DejaVu Sans", -13});
        const int height = c.MeasureWrappedTextHeight(text, *font, width);
        c.DrawTextInRect({0, 0, width, 400}, text, *font, kBlack,
                         {TextFormat::kLeft, TextFormat::kTop, true});
        const int ink = InkBottom(target.Finish());
        // The last line's ink ends inside the measured height, in its last line.
        EXPECT_LE(ink, height) << width;
        // Ink must end below the start of the last measured line; one extra measured line, or one
        // fewer, would push it outside this band.
        EXPECT_GT(ink, height - font->Metrics().height) << width;
    }
    QtImageCanvas screen(1, 1, 96);
    Canvas& c = screen.GetCanvas();
    const auto font = c.CreateFont(FontRequest{u"DejaVu Sans", -13});
    // Empty text has no lines, so its height is zero rather than one line's height.
    EXPECT_EQ(c.MeasureWrappedTextHeight(u"", *font, 100), 0);
    // No width: a line per word, words not split.
    const int oneLine = c.MeasureWrappedTextHeight(u"alpha", *font, 1000);
    // A zero or negative width puts each word on its own line, the same as explicit line breaks.
    EXPECT_EQ(c.MeasureWrappedTextHeight(u"alpha beta gamma", *font, 0),
              c.MeasureWrappedTextHeight(u"alpha\nbeta\ngamma", *font, 1000));
    EXPECT_EQ(c.MeasureWrappedTextHeight(u"alpha beta gamma", *font, -3),
              c.MeasureWrappedTextHeight(u"alpha\nbeta\ngamma", *font, 1000));
    // A word is never split across lines, so a single long word at width zero still measures as
    // one line.
    EXPECT_EQ(c.MeasureWrappedTextHeight(u"alphabetagamma", *font, 0), oneLine);
}

TEST(QtCanvas, PageGeometryOfAnImageAndAPdf) {
    QtImageCanvas image(300, 200, 96);
    // An image has no margins: the sheet and the printable area are the whole image, at the
    // image's dpi.
    const PageGeometry page = image.GetCanvas().GetPageGeometry();
    EXPECT_EQ(page.sheetWidth, 300);
    EXPECT_EQ(page.sheetHeight, 200);
    EXPECT_EQ(page.printableWidth, 300);
    EXPECT_EQ(page.printableHeight, 200);
    EXPECT_EQ(page.offsetX, 0);
    EXPECT_EQ(page.offsetY, 0);
    EXPECT_EQ(page.dpiX, 96);
    EXPECT_GT(page.colours, 2);

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // At 300 dpi an A4 sheet of 210 by 297 mm is 210/25.4*300 ≈ 2480 by 3508 pixels, and the 10
    // and 20 mm margins are about 118 and 236 pixels.
    QPdfWriter pdf(&buffer);
    pdf.setResolution(300);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(10, 20, 10, 20), QPageLayout::Millimeter);
    QPainter painter(&pdf);
    QtCanvas canvas(painter, true);
    const PageGeometry paged = canvas.GetPageGeometry();
    EXPECT_NEAR(paged.sheetWidth, 2480, 1);
    EXPECT_NEAR(paged.sheetHeight, 3508, 1);
    // Qt keeps margins in whole points.
    EXPECT_NEAR(paged.offsetX, 118, 3);
    EXPECT_NEAR(paged.offsetY, 236, 3);
    // The printable size comes from the painter's device, so it must equal the writer's own width
    // and height.
    EXPECT_EQ(paged.printableWidth, pdf.width());
    EXPECT_EQ(paged.printableHeight, pdf.height());
    EXPECT_EQ(paged.dpiY, 300);
    EXPECT_GT(paged.colours, 2);
    // LimitColours caps the colour count reported afterwards by GetPageGeometry.
    canvas.LimitColours(2);
    EXPECT_EQ(canvas.GetPageGeometry().colours, 2);
    painter.end();
}

TEST(QtCanvas, AGreyScalePrinterCountsTwoColours) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const bool grey : {false, true}) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder.filePath(QStringLiteral("out.pdf")));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setColorMode(grey ? QPrinter::GrayScale : QPrinter::Color);
        QPainter painter(&printer);
        QtCanvas canvas(painter, true);
        const PageGeometry page = canvas.GetPageGeometry();
        if (grey)
            EXPECT_EQ(page.colours, 2);
        else
            EXPECT_GT(page.colours, 2);
        // The paper and the page rectangles give the sheet and the offsets.
        const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
        const QRectF printable = printer.pageRect(QPrinter::DevicePixel);
        EXPECT_EQ(page.sheetWidth, int(std::lround(paper.width())));
        EXPECT_EQ(page.offsetX, int(std::lround(printable.left() - paper.left())));
        EXPECT_EQ(page.offsetY, int(std::lround(printable.top() - paper.top())));
        EXPECT_GT(page.offsetX, 0) << "Qt's default margins";
        EXPECT_EQ(page.printableWidth, printer.width());
        painter.end();
    }
}
