#pragma once
// What the dialog "External accounting report" (9016) edits, without the
// window: the remembered report items (a working copy of the document's
// parameter rows "PROSPETTI"/"VALORI"), the item shown, and the state of the
// controls bound to it (the report file's combo 20, the grouping column's
// combo 21, the four option boxes). The window's form and the tests press
// the same handlers; the document's rows change only when the command takes
// the rows back on Calculate.

#include "accounting/ProspettoParam.h"
#include "core/CStringW.h"
#include "document/ColonnaList.h"
#include "document/RigaList.h"

#include <vector>

class OrvCartella;

class ProspettoItems {
public:
    static constexpr char16_t kKey1[] = u"PROSPETTI";
    static constexpr char16_t kKey2[] = u"VALORI";
    static constexpr char16_t kLastUsedKey[] = u"LASTUSED";
    // "Orvane (*.qv2)|*.qv2|All files (*.*)|*.*|".
    static constexpr int kFileFilterText = 3421;

    // One remembered item as combo 20 lists it.
    struct Item {
        CStringW itemKey;
        CStringW reportFile;
    };
    // A name combo 21 offers and the Accounts column it stands for.
    struct GroupingChoice {
        CStringW name;
        int column = 0;
    };

    // document: the file whose folder report paths are relative to (may be null).
    explicit ProspettoItems(const OrvCartella* document);

    // The dialog's set-up: current from the last used item, the grouping
    // choices from columns, then RefreshItems.
    void Setup();
    // The items listed again from rows, current from the last used item (item
    // "1" when none is stored), and the controls showing current.
    void RefreshItems();
    // The controls into current, current into rows, and it becomes the last used.
    bool StoreControls();

    // The four handlers and Calculate (which stores the controls).
    void AddItem();
    void RemoveItem();
    // Selection change of combo 20 to index.
    void SelectItem(int index);
    // The file-open dialog over the combo's path; false when cancelled.
    bool Browse();
    bool Calculate();

    // Working data: rows and columns in, rows and current out.
    RigaList rows;
    ColonnaList columns;
    ProspettoParam current;

    // The controls.
    std::vector<Item> items;
    std::vector<GroupingChoice> groupingChoices;
    // Combo 20: its text and selected index (-1: none).
    CStringW reportFileText;
    int selectedItem = -1;
    // Combo 21's text (empty: nothing selected).
    CStringW groupingText;
    bool includeZeroBalance = false;
    bool includeNoTransactions = false;
    bool groupTotalsOnly = false;
    bool signalMissingGrouping = true;

private:
    bool LoadItem(ProspettoParam& into, const CStringW& itemKey) const;
    void SaveCurrent();
    void SetLastUsed(const CStringW& itemKey);
    // The largest item number stored under key 1001, 0 when none.
    int LargestItemNumber() const;

    const OrvCartella* document_;
};
