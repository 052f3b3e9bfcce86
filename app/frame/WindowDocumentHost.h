#pragma once
// The documents' host while the window runs: what needs the window (showing
// a document in a data window, resetting the info pane, a text or a choice
// from a list) goes to the client, the pane or the prompt service's boxes; everything else
// goes on to the host below it (the program's list of open documents), which
// keeps doing what it did without a window.

#include "document/DocumentHost.h"

#include <functional>

class ShBaseClient;

class WindowDocumentHost : public DocumentHost {
public:
    // inner and client are not owned and outlive the host; printer gives the
    // window's printer (none when empty).
    WindowDocumentHost(DocumentHost& inner, ShBaseClient& client, std::function<Printer*()> printer = {});

    OrvCartella* NewDocument(const NewFileDescriptor& descriptor, bool askSettings) override;
    int TakeNewFileNumber() override;
    bool OpenDocumentWindow(OrvCartella* document, int showMode) override;
    bool AskText(int promptTextId, CStringW& inout) override;
    bool ChooseFromList(OrvDataWindow* parent, const CStringW& prompt, const ListaContCampo& choices,
                        int preselected, int& chosen) override;
    bool ShowBaseDataSheet(DialogParent* parent, OrvCartella& document, DocumentBaseData& edit) override;
    void ResetInfoPane() override;
    bool ListConvertibleKinds(OrvCartella& document, ListaContCampo& kinds) override;
    ODTabDati* CreateDerivedTable(OrvCartella& document, int newId, int sourceId) override;
    bool CommitMemorizedTextTable(OrvCartella& document) override;
    std::unique_ptr<WholeFileExporter> MakeWholeFileExporter(OrvCartella& document, int exportType) override;
    bool SelectionToHtml(ODTabDati& table, int firstRow, int firstColumn, int lastRow, int lastColumn,
                         CStringW& out) override;
    bool ExportTable(ODTabDati& table, int exportType, bool selectionOnly, int firstRow, int firstColumn,
                     int lastRow, int lastColumn) override;
    ProgramSettings* GetProgramSettings() override;
    Printer* GetPrinter() override;
    int PrintPreview(Printer& printer, Printout& printout, const CStringW& title, bool showSetup) override;

    // The window's preview of a printout (0 when none is set).
    using Preview = std::function<int(Printer&, Printout&, const CStringW& title, bool showSetup)>;
    void SetPreview(Preview preview) { preview_ = std::move(preview); }

private:
    DocumentHost& inner_;
    ShBaseClient& client_;
    std::function<Printer*()> printer_;
    Preview preview_;
};
