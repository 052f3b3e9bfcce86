#pragma once
// The operations dialogs and property pages use on their controls: texts in
// and out as CStringW by control number, check states, and list or combo
// boxes filled from choice lists (key 1 the row's key, 3 the text shown,
// 4 the sort text, 6 "1" when the row is selected in a multiple-selection
// list). Every operation does nothing, or gives the empty answer, for a
// missing control.

#include "core/CStringW.h"

#include <QString>

class ListaContCampo;
class QAbstractButton;
class QLabel;
class QWidget;
class TLComboBox;

class DialogControls {
public:
    static constexpr int kKeyKey = 1;
    static constexpr int kTextKey = 3;
    static constexpr int kSortKey = 4;
    static constexpr int kMarkKey = 6;
    // GetItemText's buffer when none is given.
    static constexpr int kDefaultBufferSize = 512;

    // The control numbered controlId in window (searched in all descendants).
    static QWidget* FindItem(const QWidget* window, int controlId);

    // A list or a combo box.
    static void AddListString(QWidget* control, const CStringW& text);
    static void SetCheckBox(QAbstractButton* box, bool checked);
    static bool IsCheckBoxChecked(const QAbstractButton* box);
    static void SetButtonChecked(const QWidget* window, int controlId, bool checked);
    static bool IsButtonChecked(const QWidget* window, int controlId);
    static void EnableDialogItem(const QWidget* window, int controlId, bool enable);
    // 1 when the control exists, 0 otherwise.
    static int ShowDialogItem(const QWidget* window, int controlId, bool show);
    // As a buffer of bufferSize characters (0: 512) holds it: at most
    // bufferSize - 1 characters.
    static CStringW GetItemText(const QWidget* window, int controlId, int bufferSize = 0);
    static bool SetItemText(const QWidget* window, int controlId, const CStringW& text);
    // The one way a control's text is set: a button's or a group's caption
    // and the name assistive tools read out (the caption without its "&"
    // marks) change together, so the name never tells a caption gone by.
    static void SetControlText(QWidget* control, const QString& text);
    // The caption of a control beside it: with a buddy its "&" marks the key
    // that reaches the buddy and names it; without one nothing would take the
    // key and the mark would show, so it is left out.
    static QLabel* MakeLabel(QWidget* parent, const QString& caption, QWidget* buddy);
    // Names every combo, combo edit and list under root after its label (the
    // label whose buddy it is; without one, the title of the group box it
    // stands in, else of its page or window)
    // for assistive tools, which read neither a combo's edit nor a list by
    // its label. A name a form gave itself is kept; one taken from a label
    // follows the label's later texts.
    static void NameControls(QWidget* root);
    // An edit's whole text (length 0) or its first length characters.
    static CStringW GetEditText(const QWidget* edit, int length = 0);
    static void SetEditText(QWidget* edit, const CStringW& text);

    // Fills a list or combo box with the rows' texts (sorted by key 4 first
    // when asked, which reorders the caller's list): marked rows are selected;
    // without marks the row whose key 1 is selectKey (the first row when
    // selectKey is empty and firstWhenNoKey) becomes the selection.
    static void FillListFromRows(QWidget* control, ListaContCampo& rows, const CStringW& selectKey, bool sort,
                                 bool firstWhenNoKey = true);
    // FillListFromRows selecting the row keyed text; when none is selected, a
    // non-blank text goes to the combo's SetText. A blank text selects
    // nothing: the combo shows what is stored, also when that is nothing.
    static void FillComboWithText(TLComboBox* combo, ListaContCampo& rows, const CStringW& text, bool sort);
    // FillComboWithText, answering what GetComboSelectedKey reads from the
    // combo as it was filled; ReadComboKeepingText gives that answer back as
    // the stored text itself, so that an untouched combo stores nothing new.
    static CStringW FillComboKeepingText(TLComboBox* combo, ListaContCampo& rows, const CStringW& text);
    static CStringW ReadComboKeepingText(const TLComboBox* combo, const ListaContCampo& rows,
                                         const CStringW& text, const CStringW& untouched);
    // Each item's selection from the rows' marks.
    static void FillMultiSelectList(QWidget* list, const ListaContCampo& rows, const CStringW& currentKey);
    // The items' selection into the rows' marks; key 1 of the row at the single
    // selection (empty for none and for a multiple-selection list).
    static CStringW StoreListSelection(QWidget* list, ListaContCampo& rows);
    // Key 1 of the selected row, unless the edit of an editable combo shows
    // another text: then key 1 of the row of exactly that text, else the text
    // itself (kept with typedMustBeKey only when some row has it as key 1).
    static CStringW GetComboSelectedKey(const TLComboBox* combo, const ListaContCampo& rows,
                                        bool typedMustBeKey);
};
