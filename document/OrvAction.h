#pragma once
// The logic of one file kind. Every open document owns exactly one; the
// document, its tables, the grid views, the command language and the
// exporters never call a file kind's code directly but the virtual operations
// below. The base answers each with a neutral default; the accounting kinds
// and the other file kinds override what they need.
//
// Keep the order of the virtual operations: subclasses that add operations
// append them after the last one. Arguments name tables by their unit id,
// rows by 0-based index, columns by column number (-1: the whole row).
//
// Operations that need a dialog, the list of open documents, the exporters or
// the derived tables reach them through the document host (DocumentHost.h);
// until those exist they refuse.

#include "core/CStringW.h"
#include "document/RowChange.h"

class CellCommandRequest;
class ContCampo;
class CmdExecute_param;
class ContCampo;
class DialogParent;
class FileInfoBuilder;
class FileTypeTriple;
class ListaContCampo;
class NewFileDescriptor;
class ODTabDati;
class OrvCartella;
class OrvDataWindow;
class RigaList;
class RowRecord;

class OrvAction {
public:
    // Commands of this object's own table (menu 3051).
    static constexpr int kCmdAddNewFunctionalities = 2238;
    static constexpr int kCmdConvertToNewFile = 2235;
    // The table id of the selection made by ExtractMatchingRows.
    static constexpr int kSelectionTableId = 1000;
    static constexpr int kMemorizedTextTableId = 1001;
    // Window-menu popups asked for by the view's menu builder: indices 0..kMenuSlots-1.
    static constexpr int kMenuSlots = 10;

    // The base ignores the descriptor; subclasses read the new file's settings from it.
    OrvAction(OrvCartella* document, const NewFileDescriptor* descriptor);
    OrvAction(const OrvAction&) = delete;
    OrvAction& operator=(const OrvAction&) = delete;

    OrvCartella* GetDocument() const { return document_; }

    // Command routing. True when this object's table holds the command. With
    // enableQuery false the handler runs; with it true only enabled is set
    // (a command with a handler and no enabler is enabled).
    virtual bool Find(int commandId, bool enableQuery, bool& enabled);
    // Copies the rows of table whose column holds a whole number 1..value
    // (every row for "*" or 0) into the selection table 1000.
    virtual bool ExtractMatchingRows(ODTabDati* table, int column, const CStringW& value);
    virtual ~OrvAction();
    virtual void AddNewFunctionalities();
    virtual bool CanAddNewFunctionalities();
    // exportKind: 1 Html, 2 Xml, 3 MS Excel.
    virtual bool ExportFile(int exportKind, bool askOptions);
    // Whether ExportFile can work: the File menu's exports are greyed otherwise.
    virtual bool CanExportFile() const { return true; }
    virtual bool ExportFileWithParams(CmdExecute_param& request);
    virtual void ProcessImportedRows(int tableId, RigaList* rows);
    virtual void ProcessImportedRow(int tableId, RowRecord* row);
    virtual void CopySettingsFrom(OrvCartella* other, int mode);
    virtual bool CreateTables();
    virtual void RecalculateIfDirty(bool force);
    // After a value was stored; false makes the table's operation fail.
    virtual bool CellChanged(int tableId, int row, int column);
    // Before a value is stored (the row still holds the old one); false refuses it.
    virtual bool CellChanging(int tableId, int row, int column);
    // Around whole-row deletions and insertions: CellChanging / CellChanged
    // with column -1, answering their result.
    virtual bool RowRemoving(int tableId, int row);
    virtual bool RowInserted(int tableId, int row);
    virtual void NormalizeCellText(int tableId, int column, CStringW& text);
    // False refuses the value; the logic reports its own message.
    virtual bool ValidateCellText(int tableId, int column, CStringW& text);
    // Sets request.handled for a command the kind knows.
    virtual void RunNamedCommand(CmdExecute_param& request);
    // The new document, or null when cancelled or not possible.
    virtual OrvCartella* CreateFileCopyingData();
    virtual bool ChooseTargetFileKind(const ListaContCampo& kinds, FileTypeTriple& chosen);
    virtual void AddFileInfo(FileInfoBuilder& info);
    // A check the accounting kinds run on a cell; the base lets everything pass.
    virtual bool CheckHook(int tableId, int row, int column);
    virtual void UpdateInfoPane(int tableId, int row, int column);
    virtual void CellEdited(int tableId, int row, int column, const CStringW& text);
    // True when handled.
    virtual bool ExecuteCellCommand(CellCommandRequest& request);
    // True when the base data were changed; parent: the window the sheet is shown over.
    virtual bool ShowPropertiesDialog(DialogParent* parent);
    // Menu resource id and caption text id of popup index; 0 = none.
    virtual int GetMenuResource(int index);
    virtual int GetMenuCaption(int index);
    virtual void FillNewFileDescriptor(NewFileDescriptor& descriptor);
    // True when it supplied out, the identifier text of the row.
    virtual bool GetRowDisplayText(ODTabDati* table, const RowRecord& row, const CStringW& prefix,
                                   CStringW& out);
    // True when ODTabDati::AppendRowsFrom may append the row.
    virtual bool PrepareNewRow(ODTabDati* table, RowRecord& row);
    virtual bool MergeFrom(OrvCartella* other);
    virtual void DrillDown(OrvDataWindow* window, int tableId, int row, int column);
    virtual void OnCellCommitted(OrvDataWindow* window, int tableId, int row, int column);
    // May complete the scroll tip's text of a row; true when it did.
    virtual bool GetKeyDescription(int tableId, int row, CStringW& text);
    virtual void RecalculateAll();
    virtual void RecheckAll();
    // Never called by the base or the document: the accounting kinds call it
    // on themselves after creating or binding their tables.
    virtual void AdjustColumnsAfterLoad();
    virtual void LoadKindSettings();
    virtual void SaveKindSettings();
    // False cancels the opening.
    virtual bool ConfirmOpen(bool showMessages);
    // True when the loaded tables are usable.
    virtual bool BindTables();
    virtual void UpgradeAfterLoad();
    // The tables of a document read from a version-2.02 file (old, of this
    // kind) carried into this document of the current model, by the kind's
    // column maps; documentBag is the old file's document record. False when
    // a step could not be done; failedTable then holds the id of the first
    // table of this document left unconverted. The base converts nothing.
    virtual bool ConvertVersion2Document(OrvCartella& old, const ContCampo& documentBag, int& failedTable);

    // The kind's steps of the conversion of files of program versions 3.00
    // and 4.00 (DocumentLoaderOldVersions.cpp). bags: the loader's ten working
    // bags (base-data records 10 to 19 of the old file). The base does nothing.
    // On the logic of the document read from the old file, after the common
    // renumbering of its columns.
    virtual void RenumberOldColumnIds(ContCampo* bags);
    // 3.00, on the old document's logic: its transaction columns and exchange
    // rates; false fails the conversion.
    virtual bool ConvertOldTransactions300();
    // On the logic of the document that takes the old file's settings (3.00:
    // the new document, old the old one; 4.00: old is its own document and
    // oldParams the rows its parameter table had).
    virtual void ConvertOldSettings(int version, const ContCampo* bags, OrvCartella& old,
                                    const RigaList* oldParams);
    // On the old document's logic after the settings: the kind's own rows and
    // tables (simple-accounting rows, the cash books' table 100).
    virtual void ConvertOldTables(int version);
    // 3.00, on the new document's logic once it took the old tables.
    virtual void FinishOldConversion300();
    // 4.00, with the template made like the document: the tables' layouts;
    // false fails the conversion.
    virtual bool ConvertOldLayouts400(OrvCartella& templateDocument);
    // Asked before a text is checked and stored in a cell of a stored row.
    // kRefused: the logic said why. kHeld: the text, changed to the form to
    // check, is held back until the change has written the row's other cells
    // and FinishRowChange decides about them together.
    enum class CellInRow { kAlone, kRefused, kHeld };
    // change: the cells the change wrote into the row so far (change.row).
    virtual CellInRow PrepareCellTextInRow(int tableId, const RowChange& change, int column, CStringW& text);
    // What the logic made of the cells one change wrote into a row.
    struct RowDecision {
        // withRow is stored, through the hooks of column.
        bool store = false;
        int column = -1;
        // The change is refused (the logic said why); a stored withRow takes
        // back what the change had written.
        bool refused = false;
        // The row now books the reverse of what its cells were written as;
        // turn: what the turn wrote, for typing to go on with it.
        bool turned = false;
        TurnMarks turn;
    };
    // Once per row and change, after its last cell; withRow comes as the
    // row stands in the table.
    virtual RowDecision FinishRowChange(int tableId, const RowChange& change, RowRecord& withRow);
    // A row read from outside (an import) before its cells are read and
    // checked one by one: the logic may change cells that depend on each
    // other. tableRow is the row it becomes, for messages (-1 unknown).
    virtual void PrepareImportedRow(int tableId, RowRecord& row, int tableRow);

    // After a table took rows or structure from another document: when the
    // memorized-text table serves tableId it takes that table's views and
    // memorized rows again.
    void RefreshMemorizedTexts(int tableId);

private:
    OrvCartella* const document_;
};
