/*
 * Holds the info pane's two lists of value-bag entries, placed texts and choices, and turns them
 * into drawing and list-box lines. Text entries come from AddEntry and its heading and body
 * wrappers, and Paint draws them at positions scaled by the font metrics set beforehand. The
 * choices are sorted lazily: adding one marks the list unsorted, and the next Paint in choice mode
 * sorts them and refills the display's list box. A chosen line is looked up in the choices, and
 * its value is handed to the linked cell editor. The display and the editor are optional pointers,
 * and every method checks for them before use.
 */
#include "grid/InfoWindow.h"

#include "core/ContCampo.h"
#include "core/LangString.h"
#include "core/SeqIterator.h"
#include "core/StruCampiChiaviSort.h"
#include "grid/InfoPaneEditor.h"
#include "grid/InfoWindowDisplay.h"
#include "platform/Canvas.h"
#include "platform/SystemColours.h"

namespace {

// Layout in average character widths: the heading starts at column 1 and is 15 wide, the body
// starts right after it at 16 and is 150 wide, and 165 is both widths together, used for a body
// that has no heading.
constexpr int kHeadingColumn = 1;
constexpr int kHeadingWidth = 15;
constexpr int kBodyColumn = 16;
constexpr int kBodyWidth = 150;
constexpr int kFullWidth = 165;
constexpr Colour kRed(255, 0, 0);
constexpr Colour kBlue(0, 0, 255);

// The colour names are built on first use and shared by the adders and by PaintEntry, which
// compares the stored colour text against these same strings.
const CStringW& RedName() {
    static const CStringW name(u"red");
    return name;
}

const CStringW& BlueName() {
    static const CStringW name(u"blue");
    return name;
}

CStringW TextOf(const ContCampo& entry, int key) {
    CStringW text;
    entry.GetText(key, text);
    return text;
}

} // namespace

InfoWindow* GetInfoWindow() {
    return dynamic_cast<InfoWindow*>(GetInfoPane());
}

InfoWindow::InfoWindow(int lines) {
    SetLines(lines);
}

InfoWindow::~InfoWindow() = default;

void InfoWindow::AddEntry(int line, int column, int width, const CStringW& text, bool numeric,
                          const CStringW& colour) {
    ContCampo entry;
    entry.SetInt(kKeyLine, line);
    entry.SetInt(kKeyColumn, column);
    entry.SetInt(kKeyWidth, width);
    entry.SetText(kKeyText, text);
    // PaintEntry tests only whether the number key is present; the stored value plays no part.
    if (numeric) entry.SetInt(kKeyNumber, 1);
    entry.SetText(kKeyColour, colour);
    textEntries_.Add(entry);
}

void InfoWindow::AddLinkedEntry(int line, const CStringW& heading, const CStringW& body,
                                const CStringW& colour) {
    if (heading.HasText()) {
        AddEntry(line, kHeadingColumn, kHeadingWidth, heading, false, colour);
        AddEntry(line, kBodyColumn, kBodyWidth, body, false, colour);
    } else {
        AddEntry(line, kHeadingColumn, kFullWidth, body, false, colour);
    }
}

void InfoWindow::AddLinkedEntryById(int line, const CStringW& heading, int stringId, const CStringW& colour) {
    AddLinkedEntry(line, heading, LoadLangString(stringId), colour);
}

void InfoWindow::AddRedEntry(int line, const CStringW& heading, int stringId) {
    AddLinkedEntryById(line, heading, stringId, RedName());
}

void InfoWindow::AddBlueEntry(int line, const CStringW& heading, int stringId) {
    AddLinkedEntryById(line, heading, stringId, BlueName());
}

void InfoWindow::AddRedTextEntry(int line, const CStringW& heading, const CStringW& body) {
    AddLinkedEntry(line, heading, body, RedName());
}

void InfoWindow::AddBlueTextEntry(int line, const CStringW& heading, const CStringW& body) {
    AddLinkedEntry(line, heading, body, BlueName());
}

void InfoWindow::AddChoice(const ContCampo& entry) {
    if (TextOf(entry, kKeyText).HasText()) {
        // Each added choice marks the list unsorted, so the sort and the refill of the list box
        // wait until a choice-mode Paint or an explicit SortEntries.
        choices_.Add(entry);
        choicesSorted_ = false;
    }
}

void InfoWindow::SetChoices(const ListaContCampo& list) {
    choices_.Assign(list);
    // A list taken whole counts as sorted, so Paint neither reorders it nor refills the list box
    // on its own.
    choicesSorted_ = true;
}

CStringW InfoWindow::SortEntries() {
    choicesSorted_ = true;
    StruCampiChiaviSort request;
    // One sort key, ascending and compared as a number.
    request.key[0] = kKeySort;
    request.ascending[0] = true;
    request.number[0] = true;
    choices_.Sort(request);
    // The list is filled anew: a second sort after more choices came must not
    // show the earlier ones twice.
    if (display_) display_->ClearList();
    SeqIterator it(choices_);
    for (bool ok = it.First(); ok; ok = it.Next()) {
        const ContCampo& choice = *it.GetElementAs<ContCampo>();
        if (display_) display_->AddListLine(TextOf(choice, kKeyText));
        // Only the first choice that has a value sets firstChoiceValue_, and nothing here resets
        // it; only Clear empties it, so a later sort that brings a new first choice still answers
        // the earlier value.
        if (!firstChoiceValue_.HasText()) firstChoiceValue_ = TextOf(choice, kKeyValue);
    }
    return firstChoiceValue_;
}

void InfoWindow::SetMode(int mode) {
    mode_ = mode;
    // Any other mode is only stored, and the pane is still repainted.
    if (display_ && (mode == kChoiceMode || mode == kTextMode)) display_->ShowList(mode == kChoiceMode);
    Repaint();
}

void InfoWindow::Clear() {
    choicesSorted_ = true;
    if (display_) display_->ClearList();
    textEntries_.RemoveAll();
    choices_.RemoveAll();
    firstChoiceValue_.Clear();
    Repaint();
}

bool InfoWindow::FocusList() {
    if (mode_ != kChoiceMode || choices_.GetCount() == 0 || !display_) return false;
    display_->FocusList();
    return true;
}

void InfoWindow::ChooseSelected() {
    if (!display_) return;
    const int index = display_->GetSelectedIndex();
    if (index < 0) return;
    display_->SelectLine(index);
    // The choice is found by its displayed text rather than by its index, so the lookup holds
    // whatever order the list box lines are in; for duplicate texts, FindRow decides which choice
    // is used.
    const int found = choices_.FindRow(kKeyText, display_->GetLineText(index));
    ContCampo choice;
    if (found < 0 || !choices_.GetAt(found, choice) || !editor_) return;
    editor_->ReplaceText(TextOf(choice, kKeyValue));
    editor_->EndEdit();
    editor_->ReturnFocus();
}

void InfoWindow::CmdExecuteCommand() {
    if (mode_ != kChoiceMode || choices_.GetCount() == 0 || !display_ || !editor_) return;
    ContCampo choice;
    // Here, unlike in ChooseSelected, the selected list line's index serves directly as the row in
    // choices_, which matches only while the list box holds the choices in the order SortEntries
    // filled it.
    if (!choices_.GetAt(display_->GetSelectedIndex(), choice)) return;
    editor_->ReplaceText(TextOf(choice, kKeyValue));
    // A cell command that the view does not take still ends the edit, with the chosen value left
    // in place.
    if (!editor_->ExecuteCellCommand()) editor_->EndEdit();
    editor_->ReturnFocus();
}

void InfoWindow::CancelChoice() {
    if (display_) display_->SelectLine(-1);
    if (editor_) editor_->ReturnFocus();
}

void InfoWindow::SetFontMetrics(int lineHeight, int charWidth) {
    lineHeight_ = lineHeight;
    charWidth_ = charWidth;
}

void InfoWindow::Paint(Canvas& canvas, const Font& font) {
    if (mode_ == kChoiceMode) {
        // Choice mode draws nothing here, because the list box draws itself; this is only where a
        // pending sort runs.
        if (!choicesSorted_) SortEntries();
        return;
    }
    if (mode_ != kTextMode) return;
    SeqIterator it(textEntries_);
    for (bool ok = it.First(); ok; ok = it.Next())
        PaintEntry(canvas, font, *it.GetElementAs<ContCampo>());
}

void InfoWindow::PaintEntry(Canvas& canvas, const Font& font, const ContCampo& entry) const {
    const int left = entry.GetInt(kKeyColumn) * charWidth_;
    const int top = entry.GetInt(kKeyLine) * lineHeight_;
    const PixelRect rect{left, top, left + entry.GetInt(kKeyWidth) * charWidth_, top + lineHeight_};
    CStringW text = TextOf(entry, kKeyText);
    Colour colour = CurrentSystemColours().Get(SystemColours::kWindowText);
    TextFormat format;
    // For a number, a minus sign anywhere turns the text red, separators are inserted and the text
    // is right-aligned; an explicit red or blue colour key, tested next, wins over this.
    if (entry.HasAnyKey(kKeyNumber, kKeyNumber, kKeyNumber)) {
        if (text.ContainsChar(u'-')) colour = kRed;
        text.InsertThousandsSeparators();
        format.horizontal = TextFormat::kRight;
    }
    if (entry.TextEquals(kKeyColour, RedName()))
        colour = kRed;
    else if (entry.TextEquals(kKeyColour, BlueName()))
        colour = kBlue;
    canvas.DrawTextInRect(rect, text.Units(), font, colour, format);
}

void InfoWindow::Repaint() {
    if (display_) display_->Repaint();
}
