#pragma once
// What the documents ask of the program above them: the list of open
// documents, the client window, the dialogs, the derived tables and the
// exporters. The application installs a host that does the work; the host
// used until then (the command line before its subsystems exist, and tests)
// refuses every request, so nothing reports success that did not happen.

#include "core/CStringW.h"
#include "document/WholeFileExporter.h"

#include <memory>

class DialogParent;
class DocumentBaseData;
class ListaContCampo;
class NewFileDescriptor;
class ODTabDati;
class OrvCartella;
class OrvDataWindow;
class Printer;
class Printout;
class ProgramSettings;

class DocumentHost {
public:
    DocumentHost() = default;
    DocumentHost(const DocumentHost&) = delete;
    DocumentHost& operator=(const DocumentHost&) = delete;
    virtual ~DocumentHost();

    // The list of open documents: a new document made from the descriptor,
    // after the settings dialog when asked; null when cancelled or refused.
    virtual OrvCartella* NewDocument(const NewFileDescriptor& descriptor, bool askSettings);
    // The next number of the program-wide counter of new files; 0 when there
    // is no counter.
    virtual int TakeNewFileNumber();

    // The client window: shows the document in a new data window.
    virtual bool OpenDocumentWindow(OrvCartella* document, int showMode);

    // Dialogs. An input box asking for a text (the prompt a string id); a
    // choice from a list (rows with key 3 the text shown; preselected and
    // chosen are row indexes); the file-properties sheet working on an edit
    // copy of the base data. False when cancelled or when there is no dialog
    // to ask with.
    virtual bool AskText(int promptTextId, CStringW& inout);
    virtual bool ChooseFromList(OrvDataWindow* parent, const CStringW& prompt, const ListaContCampo& choices,
                                int preselected, int& chosen);
    virtual bool ShowBaseDataSheet(DialogParent* parent, OrvCartella& document, DocumentBaseData& edit);
    // The info pane back to its plain mode, cleared and repainted.
    virtual void ResetInfoPane();

    // The file kinds a document can be converted into, as rows of the kind
    // lists (key 1 the triple's text, key 3 its name); false when none.
    virtual bool ListConvertibleKinds(OrvCartella& document, ListaContCampo& kinds);

    // Derived tables: table newId (re)made with the structure of table
    // sourceId, or null; the memorized-text table's rows written back to the
    // table it serves (false when that could not be done).
    virtual ODTabDati* CreateDerivedTable(OrvCartella& document, int newId, int sourceId);
    virtual bool CommitMemorizedTextTable(OrvCartella& document);

    // The whole-document exporter of a type (ExportType); null when none.
    virtual std::unique_ptr<WholeFileExporter> MakeWholeFileExporter(OrvCartella& document, int exportType);
    // out = the XHTML page of a block of the table's current view (row
    // indexes, indexes of its visible columns, inclusive), as the grid's copy
    // puts it on the clipboard; false when no exporter exists.
    virtual bool SelectionToHtml(ODTabDati& table, int firstRow, int firstColumn, int lastRow, int lastColumn,
                                 CStringW& out);

    // The grid's export of one table (ExportType) with its option sheet,
    // from its last options; with selectionOnly limited to the block (row
    // indexes, indexes of the current view's columns, inclusive). False when
    // no exporter exists, the sheet is cancelled or writing fails.
    virtual bool ExportTable(ODTabDati& table, int exportType, bool selectionOnly, int firstRow,
                             int firstColumn, int lastRow, int lastColumn);

    // The program's settings; null when the host keeps none.
    virtual ProgramSettings* GetProgramSettings();

    // The application printer; null without a window, where nothing prints
    // and nothing is said.
    virtual Printer* GetPrinter();

    // Shows the printout's preview in the window (with its "&Setup" button
    // when showSetup): 1 when the user chose to print, 2 set-up, 0 closed.
    // 0 without a window, where nothing is shown.
    virtual int PrintPreview(Printer& printer, Printout& printout, const CStringW& title, bool showSetup);
};

// The installed host, or the refusing one.
DocumentHost& GetDocumentHost();
// Installs a host (not owned; null restores the refusing one); returns the
// previous one (null when none was installed).
DocumentHost* SetDocumentHost(DocumentHost* host);

// The host's program settings; without them, one default-built object kept
// here, so that new files and undo take the program's defaults.
ProgramSettings& CurrentProgramSettings();
