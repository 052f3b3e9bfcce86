#pragma once
// The drawing resources of one device: face, colours, pens, brushes, pointer
// shapes and the fixed fonts of titles, row numbers and tabs. One program-wide
// set serves the screen; each printout makes its own with the printer flag.
// Made once per device, so painting creates no pen and no font.

#include "core/CStringW.h"
#include "platform/Colour.h"
#include "platform/CursorShape.h"
#include "platform/FittedFonts.h"
#include "platform/Font.h"
#include "platform/Pen.h"

#include <memory>

class Canvas;
class ProgramSettings;

class DrawingSet {
public:
    static constexpr Colour kNegativeColour = Colour(255, 0, 0);
    static constexpr Colour kPrinterHighlightTextColour = Colour(60, 60, 250);
    static constexpr Colour kPrinterGridColour = Colour(84, 84, 84);

    // The face is chosen from the settings' default GUI font and "FontName"
    // (see CreateResources); the choice is kept for Recreate.
    DrawingSet(Canvas& device, bool printer, int zoom, const ProgramSettings& settings);
    DrawingSet(const DrawingSet&) = delete;
    DrawingSet& operator=(const DrawingSet&) = delete;
    ~DrawingSet() { DestroyResources(); }

    // Face: the default GUI face when installed, else "FontName" when
    // installed (both with the GUI font's pitch-and-family and character set),
    // else the first family the system lists (with its own), else none.
    // Then colours, pens, brushes, pointers and fonts, the printer's where the
    // printer flag is set.
    void CreateResources(Canvas& device);
    void DestroyResources();
    // After the desktop's colours changed.
    void Recreate(Canvas& device);
    // A font of the set's face, pitch and character set.
    std::unique_ptr<Font> CreateFontOf(int points, int weight, bool italic, bool underline, Canvas& device,
                                       int zoom) const;

    bool IsPrinter() const { return printer_; }
    int Zoom() const { return zoom_; }
    const CStringW& Face() const { return face_; }
    int PitchAndFamily() const { return pitchAndFamily_; }
    int CharSet() const { return charSet_; }

    Colour textColour;
    Colour highlightTextColour;
    Colour negativeColour = kNegativeColour;
    Pen editingPen;   // frame of the cursor while editing
    Pen whitePen;     // first pass of the copy frame
    Pen gridPen;      // grid lines; erases the copy frame
    Pen cursorPen;    // frame of the cursor
    Pen pageBreakPen; // dotted
    Pen dottedPen;    // second pass of the copy frame
    Colour faceBrush; // titles and tab strips
    Colour windowBrush;
    CursorShape iBeamCursor = CursorShape::kIBeam;
    CursorShape arrowCursor = CursorShape::kArrow;
    CursorShape waitCursor = CursorShape::kWait;
    CursorShape columnResizeCursor = CursorShape::kColumnResize;

    // Null while the resources are destroyed.
    std::unique_ptr<Font> font10;
    std::unique_ptr<Font> font9;          // titles, row numbers
    std::unique_ptr<Font> font9Underline; // row numbers of rows linked to a source row
    std::unique_ptr<Font> font10Bold;     // strip height
    std::unique_ptr<Font> font10Light;
    std::unique_ptr<Font> font9Light; // inactive tabs
    std::unique_ptr<Font> font9Bold;  // active tab
    std::unique_ptr<Font> font11;
    // Smaller sizes of the cells' fonts for figures and titles that must be
    // shown whole; made while painting, kept with the set.
    mutable FittedFonts fittedFonts;

private:
    void ChooseFace();

    bool printer_;
    int zoom_;
    // The settings' choices, kept for Recreate.
    CStringW guiFace_;
    int guiPitchAndFamily_;
    int guiCharSet_;
    CStringW settingsFace_;
    // The face chosen by the last CreateResources.
    CStringW face_;
    int pitchAndFamily_ = 0;
    int charSet_ = 0;
};

// The program-wide screen set; null until the program made one.
DrawingSet* GetScreenDrawingSet();
// Replaces the screen set (null destroys it); made at start-up, destroyed at exit.
void SetScreenDrawingSet(std::unique_ptr<DrawingSet> set);
