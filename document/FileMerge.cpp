#include "document/FileMerge.h"

#include "services/MsgMgr.h"
#include "document/DataUnitPosition.h"
#include "document/DerivedTables.h"
#include "document/MergeFileDialogs.h"
#include "document/ODTabDati.h"
#include "document/OperazioneUndo.h"
#include "document/OrvAction.h"
#include "document/OrvCartella.h"
#include "document/OrvDataWindow.h"
#include "document/StoriaUndo.h"

#include <memory>

namespace {

// Texts.
constexpr int kIncompatibleText = 3067; // "Applications incompatible: impossible to proceed with merge."
constexpr int kMergeUndoText = 3125;    // "Warning: this operation cannot be cancelled. ..."
constexpr int kSameDocumentText = 3135; // "Impossible to merge file with itself"
constexpr int kOtherKindText =
    3136; // "Warning: the two accounting files are not of exactly the same type. ..."
constexpr int kCopyHeadersText = 3137; // "Copy file properties too (headers)?"

// Where the compare command remembers its file.
constexpr const char16_t* kCompareSection = u"CARTELLA";
constexpr const char16_t* kCompareGroup = u"VARIA";
constexpr const char16_t* kCompareKey = u"NomeFileConfronto";

// The tables of both documents take the other's tables with this mode.
constexpr int kMergeMode = 1;

// An incompatible kind or the document itself, reported with the other's file name.
bool CanTakeFrom(const OrvCartella& document, OrvCartella& other) {
    int refusal = 0;
    if (!document.IsCompatibleWith(&other))
        refusal = kIncompatibleText;
    else if (&other == &document)
        refusal = kSameDocumentText;
    if (refusal == 0) return true;
    if (MsgMgr* messages = GetMsgMgr()) messages->ReportValue(other.GetFileName(), refusal);
    return false;
}

// One step for the whole merge: the parameter rows, then each table's rows
// as they were.
void RecordMergeUndoStep(OrvCartella& document) {
    document.WriteBaseData();
    auto step =
        std::make_unique<OperazioneUndo>(OperazioneUndo::kViewsOrParams, static_cast<OrvDataUnit*>(nullptr));
    step->SetDocument(&document);
    step->SetName(kMergeUndoText);
    if (const RigaList* params = document.GetParamRows()) step->SetSavedParams(*params);
    for (int i = 0; i < document.GetUnitCount(); ++i) {
        OrvDataUnit* unit = document.GetUnitAt(i);
        if (!unit->IsTable() || unit == document.GetParameterTable() ||
            unit->GetUnitId() == OrvDataUnit::kParameterTableId)
            continue;
        auto rows = std::make_unique<OperazioneUndo>(OperazioneUndo::kRowListReplaced, unit);
        rows->GetSavedRows().Assign(static_cast<ODTabDati*>(unit)->GetRows());
        step->Chain(std::move(rows));
    }
    document.GetUndoHistory().Add(std::move(step));
}

} // namespace

bool MergeDocumentFrom(OrvCartella& document, OrvCartella& other, MergeFileDialogs& dialogs) {
    if (&document == &other) return false;
    StoriaUndo& history = document.GetUndoHistory();
    history.Clear();
    CommitMemorizedTextTable(document);
    CommitMemorizedTextTable(other);
    if (history.IsEnabled()) RecordMergeUndoStep(document);
    if (!document.CopyTablesFrom(&other, kMergeMode)) {
        // Nothing was taken: the step would only restore what is there.
        history.Clear();
        return false;
    }

    // Taking the other's properties includes its headers; the user's answer
    // decides whether they stay.
    DocumentBaseData& base = document.GetBaseData();
    const CStringW ownLeft = base.Intestazione1;
    const CStringW ownRight = base.Intestazione2;
    const bool takeHeaders = dialogs.AskYesNo(kCopyHeadersText);
    document.CopyPropertiesFrom(&other, 0);
    if (!takeHeaders) {
        base.Intestazione1 = ownLeft;
        base.Intestazione2 = ownRight;
    }
    if (OrvAction* logic = document.GetAction()) logic->MergeFrom(&other);
    document.SetModified(true);
    return true;
}

bool CmdMergeFile(OrvCartella& document, MergeFileDialogs& dialogs) {
    bool wasOpen = false;
    OrvCartella* other = dialogs.ChooseAndOpenFile(document, CStringW(), wasOpen);
    if (!other) return false;
    const bool confirmed =
        CanTakeFrom(document, *other) &&
        (other->GetFileType().SameKind(document.GetFileType()) || dialogs.AskYesNo(kOtherKindText)) &&
        dialogs.AskYesNo(kMergeUndoText);
    const bool merged = confirmed && MergeDocumentFrom(document, *other, dialogs);
    dialogs.CloseUnlessWasOpen(other, wasOpen);
    if (!merged) return false;
    document.RefreshAllUnits();
    document.UpdateAfterChange();
    return true;
}

bool Cmd2237(OrvCartella& document, MergeFileDialogs& dialogs) {
    const CStringW section(kCompareSection), group(kCompareGroup), key(kCompareKey);
    CStringW lastCompared;
    document.GetParamText(lastCompared, section, group, key);
    bool wasOpen = false;
    OrvCartella* other = dialogs.ChooseAndOpenFile(document, lastCompared, wasOpen);
    if (!other) return false;
    document.SetParamText(other->GetFileName(), section, group, key);
    const bool made = CanTakeFrom(document, *other) && CreateDifferencesTable(document) != nullptr;
    dialogs.CloseUnlessWasOpen(other, wasOpen);
    if (!made) return false;
    if (OrvDataWindow* window = document.GetActiveWindow()) {
        DataUnitPosition position;
        position.unitId = OrvDataUnit::kDerivedTableId;
        window->OpenDataUnit(position);
    }
    return true;
}
