#pragma once
// The info pane: a strip of a few text lines under the data windows that the
// per-kind logic fills while the user moves through a table. It has two
// modes:
// - text mode: coloured texts and right-aligned numbers placed at character
//   positions (an account's balance and description under its row);
// - choice mode: a list of choices (accounts whose name begins with what is
//   typed); choosing one writes its value into the open cell editor.
//
// This is the pane's content and behaviour without a window, and the pane the
// accounting logic fills (InfoPane): the window layer shows it through
// InfoWindowDisplay and paints it with Paint; the cell editor takes the chosen
// values through InfoPaneEditor. Entries are value bags with the keys below.

#include "services/InfoPane.h"
#include "core/CStringW.h"
#include "core/ListaContCampo.h"

class Canvas;
class ContCampo;
class Font;
class InfoPaneEditor;
class InfoWindowDisplay;

class InfoWindow : public InfoPane {
public:
    enum Mode { kChoiceMode = kModeList, kTextMode = kModeText };
    // Keys of the entries.
    static constexpr int kKeyColour = 1; // "red" or "blue"; else the window text colour
    static constexpr int kKeyColumn = 2; // text mode: first column, in average character widths
    static constexpr int kKeyWidth = 3;  // text mode: width, in average character widths
    static constexpr int kKeyLine = 4;   // text mode: line, from 0
    static constexpr int kKeyText = 5;   // the displayed text
    static constexpr int kKeyNumber = 6; // text mode: present for a right-aligned number
    static constexpr int kKeyValue = 7;  // choice mode: the value written into the cell editor
    static constexpr int kKeySort = 8;   // choice mode: the sort key
    // F6: the selected choice as a cell command.
    static constexpr int kCommandExecute = 2553;
    static constexpr int kAcceleratorTable = 2502;

    explicit InfoWindow(int lines);
    InfoWindow(const InfoWindow&) = delete;
    InfoWindow& operator=(const InfoWindow&) = delete;
    ~InfoWindow() override;

    // Neither is owned; null: no window yet / no cell editor open.
    void SetDisplay(InfoWindowDisplay* display) { display_ = display; }
    InfoWindowDisplay* GetDisplay() const { return display_; }
    void SetEditor(InfoPaneEditor* editor) { editor_ = editor; }
    InfoPaneEditor* GetEditor() const { return editor_; }

    // Text mode entries.
    void AddEntry(int line, int column, int width, const CStringW& text, bool numeric,
                  const CStringW& colour) override;
    // With a heading: the heading at column 1 (15 wide), the body at column 16
    // (150 wide); without: the body at column 1, 165 wide.
    void AddLinkedEntry(int line, const CStringW& heading, const CStringW& body,
                        const CStringW& colour) override;
    void AddLinkedEntryById(int line, const CStringW& heading, int stringId, const CStringW& colour);
    void AddRedEntry(int line, const CStringW& heading, int stringId) override;
    void AddBlueEntry(int line, const CStringW& heading, int stringId) override;
    void AddRedTextEntry(int line, const CStringW& heading, const CStringW& body) override;
    void AddBlueTextEntry(int line, const CStringW& heading, const CStringW& body) override;

    // Choice mode: an entry without a displayed text is ignored.
    void AddChoice(const ContCampo& entry) override;
    // Takes a copy of the list as it is; the list box is refilled by the next sort.
    void SetChoices(const ListaContCampo& list) override;
    // Sorts the choices by their sort key (digit runs by value) and fills the
    // list box with their texts in that order; answers the first choice's value.
    CStringW SortEntries() override;
    // The display redraws the entries (the logic fills the pane, then repaints it).
    void Repaint() override;

    // kChoiceMode or kTextMode; other values are stored and change nothing else.
    void SetMode(int mode) override;
    int GetMode() const { return mode_; }
    // Both lists and the list box emptied, the pane repainted.
    void Clear() override;
    // In choice mode with a choice: the focus goes to the list box, its first
    // line selected; true. False otherwise.
    bool FocusList();
    // The choice whose text is the selected line's goes into the cell editor,
    // which ends its edit (double click or Enter on a choice).
    void ChooseSelected();
    // F6: the selected choice goes into the cell editor as a cell command.
    void CmdExecuteCommand();
    // Esc in the list box: no selection, the focus back to the editor's view.
    void CancelChoice();

    // The font's measures, in pixels: line height (height plus external
    // leading) and average character width; the pane is lines lines high.
    void SetFontMetrics(int lineHeight, int charWidth);
    void SetLines(int lines) { lines_ = lines > 0 ? lines : 1; }
    int GetLines() const { return lines_; }
    int GetLineHeight() const { return lineHeight_; }
    int GetCharWidth() const { return charWidth_; }
    int GetHeight() const { return lineHeight_ * lines_; }

    // Text mode: every text entry drawn with font; choice mode: the choices
    // sorted when they are not (the list box draws itself).
    void Paint(Canvas& canvas, const Font& font);

    const ListaContCampo& GetTextEntries() const { return textEntries_; }
    const ListaContCampo& GetChoices() const { return choices_; }
    const CStringW& GetFirstChoiceValue() const { return firstChoiceValue_; }
    bool IsChoicesSorted() const { return choicesSorted_; }

private:
    void PaintEntry(Canvas& canvas, const Font& font, const ContCampo& entry) const;

    ListaContCampo textEntries_;
    ListaContCampo choices_;
    CStringW firstChoiceValue_;
    int mode_ = kTextMode;
    int lineHeight_ = 0;
    int charWidth_ = 0;
    bool choicesSorted_ = true;
    int lines_ = 1;
    InfoWindowDisplay* display_ = nullptr;
    InfoPaneEditor* editor_ = nullptr;
};

// The program-wide pane (GetInfoPane) when it is an InfoWindow; null while no
// main window exists.
InfoWindow* GetInfoWindow();
