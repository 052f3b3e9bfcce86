/*
 * Implements the open document: it owns its units in a vector kept newest first, the logic of its
 * kind, its undo history and five row lists, and answers lookups over the units by id, name, XML
 * name and display order. Lookups walk the vector from front to back, so among units sharing an id
 * or name the one added most recently answers. Modification is tracked in whole minutes of the
 * monotonic clock, so automatic copies can tell how long changes have waited. The path helpers
 * resolve and relativize paths against the folder of the document's file name.
 */
#include "document/OrvCartella.h"

#include "core/FileUtils.h"
#include "core/LangString.h"
#include "core/ProductConstants.h"
#include "document/ColonnaList.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OperazioneUndo.h"
#include "document/OrvAction.h"
#include "document/OrvDataView.h"
#include "document/OrvDataWindow.h"
#include "document/ViewList.h"
#include "document/ViewNotification.h"
#include "document/WindowList.h"
#include "platform/MonotonicClock.h"

#include <algorithm>
#include <atomic>

namespace {

// Shared by every document made while the program runs: the pre-increment in each constructor
// gives the first document serial 1 and each later one the next number.
std::atomic<uint64_t> lastDocumentSerial{0};

int64_t CurrentMinute() {
    // Integer division truncates: 119999 ms is minute 1 and 120000 ms is minute 2.
    return MonotonicMilliseconds() / 60000;
}

// The case-insensitive test upper-cases copies, so the caller's texts stay untouched.
bool NamesEqual(const CStringW& a, const CStringW& b, bool caseSensitive) {
    if (caseSensitive) return a == b;
    CStringW upperA = a;
    CStringW upperB = b;
    upperA.MakeUpper();
    upperB.MakeUpper();
    return upperA == upperB;
}

// The family of a kind for IsCompatibleWith: 1 cash book, 2 simple
// accounting, 3 double entry, 0 none.
int FamilyOf(const FileTypeTriple& type) {
    // Example: group 130 with kind 100 and group 130 with kind 110 are both family 1, so the two
    // cash-book kinds are compatible.
    const int group = type.GetGroup();
    const int kind = type.GetKind();
    if (group == 130 && (kind == 100 || kind == 110)) return 1;
    if (group == 110 && (kind == 100 || kind == 110)) return 2;
    if (group == 100 && (kind == 100 || kind == 110 || kind == 120 || kind == 130)) return 3;
    return 0;
}

// The file-name part of a path (after its last '/').
CStringW FileNamePart(const CStringW& path) {
    // Without a slash the whole path is the name; a path ending in a slash gives an empty name.
    const std::u16string_view units = path.Characters();
    const size_t slash = units.rfind(u'/');
    const std::u16string_view name = slash == std::u16string_view::npos ? units : units.substr(slash + 1);
    CStringW out;
    out.SetText(name.data(), unsigned(name.size()));
    return out;
}

} // namespace

OrvCartella::OrvCartella(const NewFileDescriptor& descriptor)
    : serial_(++lastDocumentSerial), baseData_(descriptor) {
    versions_.created = GetProgramVersionText();
    // Row list kind i+1 sits at index i, matching the kind - 1 lookup in GetRowList.
    for (int i = 0; i < kRowListCount; ++i)
        rowLists_[size_t(i)].SetKind(i + 1);
}

OrvCartella::~OrvCartella() {
    if (automaticBackupPath_.HasText()) RemoveExistingFile(automaticBackupPath_);
    if (WindowList* windows = GetWindowList()) windows->DetachDocumentWindows(this);
    activeWindow_ = nullptr;
    // The windows are detached before the units are deleted, and the units before the logic, so
    // the logic still exists while units are destroyed.
    DeleteAllUnits();
    logic_.reset();
    // The history goes last but never looks at the units it names.
    undo_.Clear();
}

void OrvCartella::SetAction(std::unique_ptr<OrvAction> logic) {
    logic_ = std::move(logic);
}

// Units

bool OrvCartella::AddUnit(std::unique_ptr<OrvDataUnit> unit) {
    if (!unit) return false;
    // Inserting at the front shifts the others, so GetUnitAt(0) is always the newest unit.
    units_.insert(units_.begin(), std::move(unit));
    return true;
}

OrvDataUnit* OrvCartella::FindUnit(int id) const {
    // With duplicate ids the first match, the newest unit, answers.
    for (const auto& unit : units_)
        if (unit->GetUnitId() == id) return unit.get();
    return nullptr;
}

ODTabDati* OrvCartella::GetTable(int id) const {
    // Null both when no unit has the id and when that unit is not a table.
    return dynamic_cast<ODTabDati*>(FindUnit(id));
}

OrvDataUnit* OrvCartella::FindUnitByName(const CStringW& name, bool caseSensitive) const {
    for (const auto& unit : units_)
        if (NamesEqual(unit->GetName(), name, caseSensitive)) return unit.get();
    return nullptr;
}

OrvDataUnit* OrvCartella::FindUnitByXmlName(const CStringW& name, bool caseSensitive) const {
    for (const auto& unit : units_)
        if (NamesEqual(unit->GetXmlName(), name, caseSensitive)) return unit.get();
    return nullptr;
}

OrvDataUnit* OrvCartella::NextUnitInOrder(const OrvDataUnit* unit) const {
    // Example: with orders 3, 5, 5 and 8, the unit at 5 gives 8 and a null unit gives 3. The
    // comparisons are strict, so equal orders are skipped, and of two equal best candidates the
    // first, newer one is kept.
    const int above = unit ? unit->GetDisplayOrder() : 0;
    OrvDataUnit* best = nullptr;
    for (const auto& candidate : units_) {
        const int order = candidate->GetDisplayOrder();
        if (order > above && (!best || order < best->GetDisplayOrder())) best = candidate.get();
    }
    return best;
}

OrvDataUnit* OrvCartella::PreviousUnitInOrder(const OrvDataUnit* unit) const {
    // For a null unit 9999 is the ceiling, so a unit with order 9999 or more is never reached from
    // null.
    const int below = unit ? unit->GetDisplayOrder() : 9999;
    OrvDataUnit* best = nullptr;
    for (const auto& candidate : units_) {
        const int order = candidate->GetDisplayOrder();
        if (order < below && (!best || order > best->GetDisplayOrder())) best = candidate.get();
    }
    return best;
}

int OrvCartella::CountShownUnits() const {
    return int(std::count_if(units_.begin(), units_.end(), [](const auto& unit) { return unit->IsShown(); }));
}

bool OrvCartella::HoldsUnit(const OrvDataUnit* unit) const {
    return unit && std::any_of(units_.begin(), units_.end(), [&](const auto& u) { return u.get() == unit; });
}

OrvDataUnit* OrvCartella::GetUnitAt(int index) const {
    return index >= 0 && index < int(units_.size()) ? units_[size_t(index)].get() : nullptr;
}

void OrvCartella::DeleteAllUnits() {
    // Cleared first so this pointer never outlives the unit it points to.
    parameterTable_ = nullptr;
    // One at a time from the front, each out of the list before it is
    // deleted, so that nothing its destruction calls finds it half gone.
    while (!units_.empty()) {
        std::unique_ptr<OrvDataUnit> unit = std::move(units_.front());
        units_.erase(units_.begin());
        unit.reset();
    }
}

bool OrvCartella::DeleteUnit(int id) {
    auto it =
        std::find_if(units_.begin(), units_.end(), [&](const auto& unit) { return unit->GetUnitId() == id; });
    if (it == units_.end()) return false;
    std::unique_ptr<OrvDataUnit> unit = std::move(*it);
    units_.erase(it);
    // The unit is deleted when it leaves scope at the return; the parameter pointer is cleared
    // before that so it does not dangle.
    if (unit.get() == parameterTable_) parameterTable_ = nullptr;
    return true;
}

void OrvCartella::BroadcastToUnits(int a, int b, int c) {
    for (const auto& unit : units_)
        unit->OnBroadcast(a, b, c);
}

void OrvCartella::RefreshAllUnits() {
    ViewList* views = GetViewList();
    // Without a view list nothing is notified, and only units that ask for view notifications get
    // the whole-table refresh.
    if (!views) return;
    for (const auto& unit : units_)
        if (unit->IsNotifyViews()) views->NotifyUnitViews(unit.get(), kNotifyWholeTable, 0, 0);
}

void OrvCartella::ApplyColumnEditsToTables(int value, const ColonnaList& edits) {
    for (const auto& unit : units_) {
        ODTabDati* table = dynamic_cast<ODTabDati*>(unit.get());
        // Units that are not tables, and tables with another reserved number, are skipped.
        if (!table || table->GetReservedNumber() != value) continue;
        table->GetViews().ApplyColumnEdits(edits);
        table->NotifyViews(kNotifyViewsRestored, 0, 0);
    }
}

// State and texts

CStringW OrvCartella::GetLangText(int textId) const {
    return LoadLangStringIn(textId, baseData_.LangID_current);
}

void OrvCartella::SetModified(bool modified) {
    modified_ = modified;
    if (modified) {
        // Only the first change is stamped; later changes keep that earlier minute, so the wait
        // keeps growing until a save or MarkChangesCopied resets it.
        if (!firstUncopiedChangeMinute_) firstUncopiedChangeMinute_ = CurrentMinute();
        return;
    }
    // Clearing also resets every unit's flag, while setting touches only the document's own.
    firstUncopiedChangeMinute_.reset();
    for (const auto& unit : units_)
        unit->SetModified(false);
}

void OrvCartella::MarkAutomaticCopyTime() {
    lastAutomaticCopyMinute_ = CurrentMinute();
}

RigaList* OrvCartella::GetRowList(int kind) {
    return kind >= 1 && kind <= kRowListCount ? &rowLists_[size_t(kind - 1)] : nullptr;
}

OrvDataWindow* OrvCartella::GetActiveWindow() {
    const WindowList* windows = GetWindowList();
    // The cached window is dropped when there is no window list or the list no longer contains it,
    // so a closed window is never returned.
    if (activeWindow_ && !(windows && windows->Contains(activeWindow_))) activeWindow_ = nullptr;
    return activeWindow_;
}

OrvDataView* OrvCartella::GetActiveView() {
    OrvDataWindow* window = GetActiveWindow();
    return window ? window->GetCurrentView() : nullptr;
}

OrvDataView* OrvCartella::GetActiveTableView(const OrvDataUnit* unit) {
    OrvDataView* view = GetActiveView();
    // Null unless the current view is a grid view of exactly this unit; a null unit never matches.
    return view && unit && view->IsGridView() && view->GetUnit() == unit ? view : nullptr;
}

OrvDataUnit* OrvCartella::GetActiveUnit() {
    OrvDataView* view = GetActiveView();
    return view ? view->GetUnit() : nullptr;
}

CStringW OrvCartella::GetWindowTitle() const {
    CStringW title;
    // A saved document shows its shortened path; a new one shows the name of its kind, followed by
    // its new-file number when that is above 0.
    if (fileName_.HasText()) {
        ShortenPathForDisplay(title, fileName_, kTitlePathLength);
    } else {
        title = GetFileKindName(baseData_.fileType, baseData_.LangID_current);
        if (baseData_.newFileNumber > 0) {
            CStringW number;
            number.SetInt(baseData_.newFileNumber, true);
            title += CStringW(u" - ");
            title += number;
        }
    }
    if (readOnly_) title += LoadLangString(kReadOnlyText);
    return title;
}

bool OrvCartella::IsCompatibleWith(const OrvCartella* other) const {
    if (!other) return false;
    const FileTypeTriple& mine = baseData_.fileType;
    const FileTypeTriple& theirs = other->baseData_.fileType;
    // Checked in order: the same kind, then a shared nonzero family, then both in group 400.
    if (mine.SameKind(theirs)) return true;
    const int family = FamilyOf(mine);
    if (family != 0 && family == FamilyOf(theirs)) return true;
    return mine.GetGroup() == 400 && theirs.GetGroup() == 400;
}

CStringW OrvCartella::ResolvePath(const CStringW& pathIn, bool besideDocument) const {
    CStringW path = pathIn;
    path.TrimChar(u' ');
    // A path that is empty after trimming comes back empty.
    if (!path.HasText()) return path;
    CStringW folder;
    GetPathFolder(folder, fileName_);
    CStringW ownFolder;
    GetPathFolder(ownFolder, path);
    // A name without a folder always goes into the document's folder; besideDocument drops any
    // folder of the path first, and otherwise only a path starting with '/' is kept as given.
    if (!ownFolder.HasText()) return folder + path;
    if (besideDocument) return folder + FileNamePart(path);
    if (path.GetAt(0) == u'/') return path;
    return folder + path;
}

CStringW OrvCartella::MakeRelativePath(const CStringW& path) const {
    CStringW folder;
    GetPathFolder(folder, fileName_);
    CStringW ownFolder;
    GetPathFolder(ownFolder, path);
    // Without a file name, or when the path's folder does not start with the document's folder,
    // the path comes back unchanged; otherwise the folder prefix is cut and the file name is put
    // back on.
    if (!folder.HasText() || !ownFolder.StartsWith(folder)) return path;
    CStringW rest;
    ownFolder.TailFrom(rest, folder.GetLength());
    return rest + FileNamePart(path);
}

void OrvCartella::FillNewFileDescriptor(NewFileDescriptor& descriptor) {
    descriptor.fileType = baseData_.fileType;
    descriptor.amountDecimals = baseData_.amountFormat.decimals;
    descriptor.currencyDecimals = baseData_.amountFormat.decimals;
    descriptor.roundingType = baseData_.amountFormat.roundingType;
    descriptor.language = baseData_.LangID_current;
    descriptor.country = baseData_.NazioneNr;
    // The logic runs last, so its values replace the common ones it sets again.
    if (logic_) logic_->FillNewFileDescriptor(descriptor);
}
