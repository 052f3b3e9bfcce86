#pragma once
// The program's list of open documents: the document list together with what
// the application adds to the documents' host. Without windows that is the
// exporters, the derived tables (selections, memorized texts, file information, differences)
// and the answers the message manager needs about the units its messages
// name, so that a log names the table, row and column of each message.
// The window layer derives from it for the windows and dialogs.

#include "services/MessageTargetResolver.h"
#include "document/DocumentList.h"

#include <functional>

class AppDocumentList : public DocumentList, public MessageTargetResolver {
public:
    explicit AppDocumentList(ProgramSettings* settings);

    ODTabDati* CreateDerivedTable(OrvCartella& document, int newId, int sourceId) override;
    bool CommitMemorizedTextTable(OrvCartella& document) override;
    std::unique_ptr<WholeFileExporter> MakeWholeFileExporter(OrvCartella& document, int exportType) override;
    bool SelectionToHtml(ODTabDati& table, int firstRow, int firstColumn, int lastRow, int lastColumn,
                         CStringW& out) override;
    // ArchiviaToSingolaTabella from its stored options, never rechecking or
    // writing contents, run with its sheet.
    bool ExportTable(ODTabDati& table, int exportType, bool selectionOnly, int firstRow, int firstColumn,
                     int lastRow, int lastColumn) override;

    bool IsUnitOpen(const DataUnitRef& unit) const override;
    CStringW GetUnitDisplayName(const DataUnitRef& unit) const override;
    bool GetColumnDisplayName(const DataUnitRef& unit, int column, CStringW& out) const override;

    // What the window does when the program options change: new language
    // texts, the screen fonts made again, the info pane laid out.
    struct WindowReactions {
        std::function<void()> refreshForLanguage;
        std::function<void()> clearFontCache;
        std::function<void()> layOutInfoPane;
    };
    void SetWindowReactions(WindowReactions reactions) { reactions_ = std::move(reactions); }

protected:
    void RefreshForLanguage() override;
    void ClearFontCache() override;
    void LayOutInfoPane() override;

private:
    WindowReactions reactions_;
    OrvDataUnit* FindOpenUnit(const DataUnitRef& unit) const;
};
