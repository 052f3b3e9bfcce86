// Links from transactions to outside documents (column 1027 DocLink): added
// through the file dialog, opened through the desktop, removed with undo.
//
// Only web addresses and files whose extension the user declared safe are
// ever handed to the desktop, and a file always as an absolute path: a link
// is data from a file that may come from anybody, so no scheme or relative
// name may reach a handler unchecked.

#include "accounting/ContBase.h"

#include "core/FileUtils.h"
#include "core/SystemHelpers.h"
#include "document/DataUnitPosition.h"
#include "document/DocumentHost.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/OrvDataView.h"
#include "document/PromptService.h"
#include "document/RowRecord.h"
#include "services/MsgMgr.h"
#include "services/ProgramSettings.h"

#include <algorithm>

namespace {

// The document parameter keys under which AddLinkToRow remembers the folder of the last chosen
// file.
constexpr int kDocLinkColumn = 1027;
constexpr int kUnsafeExtensionText = 3142;
constexpr const char16_t* kLinkFolderKey1 = u"CONTA";
constexpr const char16_t* kLinkFolderKey2 = u"LINKDOC_LASTDIR";

bool IsWebAddress(const CStringW& link) {
    return link.StartsWith(CStringW(u"http://")) || link.StartsWith(CStringW(u"https://"));
}

// The table and row of the document's active grid view; null without one.
ODTabDati* ActiveGridRow(OrvCartella* document, int& row) {
    // row stays -1 whenever null is returned.
    row = -1;
    OrvDataView* view = document ? document->GetActiveView() : nullptr;
    if (!view || !view->IsGridView()) return nullptr;
    auto* table = dynamic_cast<ODTabDati*>(view->GetUnit());
    if (!table) return nullptr;
    DataUnitPosition position;
    view->GetPosition(position);
    row = position.row;
    return table;
}

bool ShowsTransactionsLike(const ODTabDati* table) {
    const int id = table ? table->GetUnitId() : 0;
    return id == ContBase::kTransactionsId || id == ContBase::kAccountCardId || id == ContBase::kVatReportId;
}

CStringW RowLink(const ODTabDati* table, int row) {
    CStringW link;
    if (table) table->GetRows().GetCellText(row, kDocLinkColumn, link);
    return link;
}

bool IsRowUnprotected(const ODTabDati* table, int row) {
    const RowRecord* record = table ? table->GetRows().RowAt(row) : nullptr;
    return record && record->GetProtection() == RowRecord::kNotProtected;
}

// The extension of the path's last component; empty when it has none.
CStringW LastExtension(const CStringW& path) {
    const std::u16string_view units = path.Units();
    const size_t slash = units.rfind(u'/');
    const std::u16string_view name = slash == std::u16string_view::npos ? units : units.substr(slash + 1);
    const size_t dot = name.rfind(u'.');
    if (dot == std::u16string_view::npos) return CStringW();
    CStringW extension;
    extension.SetText(name.data() + dot + 1, unsigned(name.size() - dot - 1));
    return extension;
}

} // namespace

// Trims spaces and rejects an empty link or one with control characters. Web addresses are
// returned unchanged. Backslashes become '/'. A path starting with '/' is returned as is, and any
// other path is appended to the document's folder, which must itself start with '/'. For example,
// "docs\inv.pdf" becomes the folder followed by "docs/inv.pdf".
CStringW ContBase::ResolveLinkTarget(const CStringW& linkIn) const {
    CStringW link = linkIn;
    link.TrimChar(u' ');
    const std::u16string_view units = link.Units();
    if (units.empty() ||
        std::any_of(units.begin(), units.end(), [](char16_t c) { return c < 32 || c == 127; }))
        return CStringW();
    if (IsWebAddress(link)) return link;
    link.ReplaceChar(u'\\', u'/');
    if (link.GetAt(0) == u'/') return link;
    const OrvCartella* document = GetDocument();
    CStringW folder;
    if (document) GetPathFolder(folder, document->GetFileName());
    // A relative link of an unsaved document has no folder to live in.
    if (folder.GetAt(0) != u'/') return CStringW();
    return folder + link;
}

// The extension check runs on the resolved target, so a relative link is judged by the same name
// that is launched.
bool ContBase::OpenLink(const CStringW& link) {
    OrvCartella* document = GetDocument();
    OrvDataWindow* window = document ? document->GetActiveWindow() : nullptr;
    if (!window || !link.HasText()) return false;
    const CStringW target = ResolveLinkTarget(link);
    if (!target.HasText()) return false;
    if (!IsWebAddress(target) && !CurrentProgramSettings().IsSecureFileExtension(LastExtension(target))) {
        if (MsgMgr* messages = GetMsgMgr()) messages->ReportValue(target, kUnsafeExtensionText);
        return false;
    }
    LaunchWithShell(window, target, CStringW(), 0, 0);
    return true;
}

// Refuses protected tables and rows, and acts only in transactions. The dialog starts at the
// existing file link when there is one, otherwise at the remembered folder, and offers only the
// declared safe extensions. The chosen folder is remembered before the row is replaced, and the
// link is stored relative to the document.
bool ContBase::AddLinkToRow(ODTabDati* table, int row) {
    OrvCartella* document = GetDocument();
    if (!document || !document->GetActiveWindow() || !table) return false;
    CStringW lastFolder;
    document->GetParamText(lastFolder, kLinkFolderKey1, kLinkFolderKey2, CStringW());
    if (OrvCartella::RefuseProtectedTable(table)) return false;
    const RowRecord* current = table->GetRows().RowAt(row);
    if (!current) return false;
    if (current->GetProtection() != RowRecord::kNotProtected) {
        if (MsgMgr* messages = GetMsgMgr()) messages->ReportInUnit(table, OrvCartella::kProtectedRowsMessage);
        return false;
    }
    if (table->GetUnitId() != kTransactionsId) return false;

    PromptService::FileChoice request;
    request.filter = CurrentProgramSettings().BuildSecureFileFilter();
    const CStringW existing = current->CellText(kDocLinkColumn);
    const CStringW existingPath = IsWebAddress(existing) ? CStringW() : ResolveLinkTarget(existing);
    if (existingPath.HasText())
        request.initialFile = existingPath;
    else
        request.initialFolder = lastFolder;
    CStringW chosen;
    if (!GetPromptService().ChooseFile(request, chosen)) return false;
    chosen.TrimChar(u' ');
    if (!chosen.HasText()) return false;

    CStringW folder;
    GetPathFolder(folder, chosen);
    document->SetParamText(folder, kLinkFolderKey1, kLinkFolderKey2, CStringW());
    RowRecord changed(*current);
    changed.SetCellText(kDocLinkColumn, document->MakeRelativePath(chosen));
    if (!document->ReplaceRow(table, row, changed)) return false;
    document->UpdateAfterChange(true);
    return true;
}

// The Cmd methods act on the active grid's current row. Adding and removing happen only in
// transactions, while opening also works in the account card and VAT report.
bool ContBase::CmdAddLink() {
    int row = -1;
    ODTabDati* table = ActiveGridRow(GetDocument(), row);
    return table && table->GetUnitId() == kTransactionsId && AddLinkToRow(table, row);
}

bool ContBase::CmdOpenLink() {
    int row = -1;
    ODTabDati* table = ActiveGridRow(GetDocument(), row);
    return ShowsTransactionsLike(table) && OpenLink(RowLink(table, row));
}

bool ContBase::CmdRemoveLink() {
    int row = -1;
    ODTabDati* table = ActiveGridRow(GetDocument(), row);
    return table && table->GetUnitId() == kTransactionsId && RemoveLinkFromRow(table, row);
}

// Each Ce method checks the same conditions as the matching Cmd method without acting on them.
bool ContBase::CeAddLink() const {
    int row = -1;
    const ODTabDati* table = ActiveGridRow(GetDocument(), row);
    return table && table->GetUnitId() == kTransactionsId && IsRowUnprotected(table, row);
}

bool ContBase::CeOpenLink() const {
    int row = -1;
    const ODTabDati* table = ActiveGridRow(GetDocument(), row);
    return ShowsTransactionsLike(table) && RowLink(table, row).HasText();
}

bool ContBase::CeRemoveLink() const {
    int row = -1;
    const ODTabDati* table = ActiveGridRow(GetDocument(), row);
    return table && table->GetUnitId() == kTransactionsId && RowLink(table, row).HasText() &&
           IsRowUnprotected(table, row);
}
