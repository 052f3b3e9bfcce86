// The conversion of files of program versions 3.00 (format 0 or 300) and 4.00
// (format 400). Their record trees are read by the readers of the current
// format in their older forms (oldVersion_ tells them which keys and records
// exist); the result is then brought to the current model: column numbers,
// settings kept elsewhere, the kind's own layout. The file kinds add their
// steps through the OrvAction operations of the conversion.
//
// 3.00 builds a new document of the old one's type and hands it the old
// tables; 4.00 converts the document it read in place (a VAT-report file
// moves its rows into a fresh document). Either way the loader's document
// is then marked modified and converted, so that the first save asks before
// it replaces the old file, and the old file itself is never written.

#include "services/MessageRecord.h"
#include "services/MsgMgr.h"
#include "core/LangString.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/DocumentBaseData.h"
#include "document/DocumentList.h"
#include "document/DocumentLoader.h"
#include "document/FileKinds.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OrvAction.h"
#include "document/OrvCartella.h"
#include "document/OrvDataUnit.h"
#include "document/ParamRowKeys.h"
#include "document/PromptService.h"
#include "document/RowRecord.h"
#include "document/TipoFileKovrel.h"
#include "document/TipoVisteList.h"

#include <vector>

namespace {

constexpr int kOld300 = 300;
constexpr int kOld400 = 400;
constexpr const char16_t* kPlacementSection = u"MAINWINDOW";
constexpr const char16_t* kPlacementGroup = u"PLACEMENT";
constexpr int kParamTableOrder = 900;
// The program version a converted 4.00 file names as its creator.
constexpr const char16_t* kVersion400Creator = u"40000";
constexpr const char16_t* kVatReportMarker = u"DICHIVA";

// A document of the descriptor's kind with its logic, not listed; null (with
// 3057) when the kind has none.
std::unique_ptr<OrvCartella> MakeDocument(const NewFileDescriptor& descriptor) {
    auto document = std::make_unique<OrvCartella>(descriptor);
    std::unique_ptr<OrvAction> logic = CreateFileKindLogic(document.get(), descriptor);
    if (!logic) {
        if (MsgMgr* messages = GetMsgMgr()) messages->Report(DocumentList::kCannotOpenKindText);
        return nullptr;
    }
    document->SetAction(std::move(logic));
    return document;
}

// Column numbers of older files in the current ranges.
int RenumberedColumn(int n) {
    if (n >= 512 && n <= 1023) return n + 3584;
    if (n >= 10 && n <= 49) return n + 1000;
    if (n >= 50 && n <= 99) return n + 1300;
    return n;
}

void RenumberTableColumns(ODTabDati& table) {
    std::vector<int> numbers;
    const ColonnaList& base = table.GetBaseColumns();
    for (int i = 0; const ColumnRecord* column = base.ColumnAt(i); ++i) numbers.push_back(column->Number);
    for (const int n : numbers) {
        const int renumbered = RenumberedColumn(n);
        // A number the table has already is refused; the column stays.
        if (renumbered != n) table.RenumberColumn(n, renumbered);
    }
}

// The parameter table of an older file: its rows under the current key
// columns, its layout that of a new document's.
void ConvertParameterTable(OrvCartella& document) {
    ODTabDati* table = document.GetTable(OrvDataUnit::kParameterTableId);
    if (!table) return;
    static constexpr int kOldColumns[][2] = {{1010, kParamKey1Column},
                                             {1011, kParamKey2Column},
                                             {1012, kParamKey3Column},
                                             {1013, kParamKey4Column},
                                             {1020, kParamValueColumn}};
    RigaList rows(table->GetRows());
    for (const auto& pair : kOldColumns) rows.RenameColumn(pair[0], pair[1]);
    document.DeleteUnit(OrvDataUnit::kParameterTableId);
    document.EnsureParameterTable();
    ODTabDati* fresh = document.GetParameterTable();
    if (!fresh) return;
    fresh->GetRows().Assign(rows);
    fresh->GetRows().SetKind(RigaList::kKindRows);
    fresh->SetSaveRows(true);
    fresh->GetViews().SetLinesPerRow(1);
    fresh->SetDisplayOrder(kParamTableOrder);
}

// The merge of mode 1 gives an old column the table lacks a user column of
// its own, in a copy of the old table; the rows copied after it come from
// the old table itself, so its cells move first, by the same merge run
// against a copy of the table as it is before the merge.
void MoveCellsAsTheMergeDoes(OrvCartella& target, OrvCartella& old, int mode) {
    for (int i = 0; OrvDataUnit* unit = target.GetUnitAt(i); ++i) {
        const ODTabDati* table = dynamic_cast<ODTabDati*>(unit);
        if (!table || table->IsProtectedTable() || table->GetUnitId() == OrvDataUnit::kParameterTableId) continue;
        if (ODTabDati* theirs = old.GetTable(table->GetUnitId())) {
            ODTabDati probe(*table);
            probe.MergeColumnsFrom(*theirs, mode, 0);
        }
    }
}

} // namespace

void DocumentLoader::ReportConversion(const char16_t* versionText) const {
    MsgMgr* messages = GetMsgMgr();
    if (!messages) return;
    messages->SetWarningDialogOn(true);
    CStringW text = LoadLangString(kConversionText);
    text.ReplaceFirst(CStringW(u"@1"), CStringW(versionText));
    messages->AddKeptMessage(MessageRecord(nullptr, MessageRecord::kRowNone, MessageRecord::kColumnNone,
                                           file_->GetPath(), text, kConversionText));
}

void DocumentLoader::ReplaceDocument(std::unique_ptr<OrvCartella> document) {
    // The caller keeps the document it gave us until Load ends and then takes
    // ours: the one it gave is ours to destroy from here on.
    std::unique_ptr<OrvCartella> old(document_);
    document_ = document.release();
}

bool DocumentLoader::ReadVersion300Document() {
    // Its texts are 8-bit, in the code page the header names; the records
    // read from here on take it (the look-ahead record is a group opener).
    file_->SetLegacyCodePage(LegacyCodePage::FromHeaderValue(uint32_t(header_.codePage)));
    if (file_->GetTag() != kTagDocument) return false;
    oldVersion_ = kOld300;
    const bool read = ReadDocument();
    oldVersion_ = 0;
    return read;
}

bool DocumentLoader::ReadVersion400Document() {
    if (file_->GetTag() != kTagDocument) return false;
    oldVersion_ = kOld400;
    const bool read = ReadDocument();
    oldVersion_ = 0;
    return read;
}

bool DocumentLoader::UpgradeFromVersion300() {
    if (!document_) return false;
    // The password box names the file.
    document_->SetFileName(file_->GetPath());
    if (!ReadVersion300Document()) return false;
    ReportConversion(u"3.00");

    // Only the language is asked; a run without dialogs takes the program's
    // defaults as they are and leaves them unchanged.
    NewFileDescriptor descriptor;
    descriptor.roundingType = 1;
    const MsgMgr* messages = GetMsgMgr();
    if (messages && !messages->IsSilent()) {
        if (!GetPromptService().EditNewFileSettings(descriptor, true)) return false;
        descriptor.StoreAsProgramDefaults();
        descriptor = NewFileDescriptor();
    }
    // The header's type: a VAT-report file gets its marker again.
    descriptor.fileType = header_.GetFileType();
    std::unique_ptr<OrvCartella> target = MakeDocument(descriptor);
    if (!target) return false;
    target->EnsureParameterTable();
    if (!ConvertVersion300Document(*target, *document_)) return false;

    target->SetFileName(file_->GetPath());
    target->SetModified(true);
    target->SetConverted(true);
    ReplaceDocument(std::move(target));
    return FinishLoad();
}

bool DocumentLoader::ConvertVersion300Document(OrvCartella& target, OrvCartella& old) {
    RenumberColumnIds(old);
    OrvAction* oldLogic = old.GetAction();
    if (oldLogic && !oldLogic->ConvertOldTransactions300()) return false;
    Convert300Settings(target, old);
    if (oldLogic) oldLogic->ConvertOldTables(kOld300);
    if (!target.SetupNewDocument()) return false;
    // The structures merge; the rows of the tables a file keeps come over whole.
    const int mode = target.GetKindCode() == OrvCartella::kKindAddressBook ? 1 : 0;
    // (The merge runs only once the document's memorized texts are committed.)
    if (mode == 1 && target.CommitMemorizedTextTable()) MoveCellsAsTheMergeDoes(target, old, mode);
    target.CopyTablesFrom(&old, mode);
    for (int i = 0; OrvDataUnit* unit = target.GetUnitAt(i); ++i) {
        ODTabDati* table = dynamic_cast<ODTabDati*>(unit);
        if (!table || !table->GetSaveRows() || table->IsProtectedTable() || table->GetDerived() != 0 ||
            table->GetUnitId() == OrvDataUnit::kParameterTableId)
            continue;
        ODTabDati* theirs = old.GetTable(table->GetUnitId());
        if (!theirs) continue;
        table->AddUserColumnsFrom(*theirs);
        table->ReplaceAllRows(theirs->GetRows());
        table->GetSecondRows().Assign(theirs->GetSecondRows());
        // The old document goes once converted: its rows let go now, before
        // the recheck writes the new ones.
        theirs->GetRows().Clear();
        theirs->GetSecondRows().Clear();
        theirs->MarkKeyIndexDirty();
    }
    OrvAction* logic = target.GetAction();
    if (logic) {
        logic->FinishOldConversion300();
        logic->RecheckAll();
    }
    target.GetBaseData().ProtectPlainPassword();
    target.WriteBaseData();
    return true;
}

void DocumentLoader::Convert300Settings(OrvCartella& target, OrvCartella& old) {
    DocumentBaseData& data = target.GetBaseData();
    const DocumentBaseData& oldData = old.GetBaseData();
    data.Intestazione1 = oldData.Intestazione1;
    data.Intestazione2 = oldData.Intestazione2;
    data.amountFormat.decimals = oldData.amountFormat.decimals;
    data.StileDefault = oldData.StileDefault;
    // The password stays with the file; the new document stores it protected.
    data.PW = oldData.PW;
    if (OrvAction* logic = target.GetAction()) logic->ConvertOldSettings(kOld300, workingBags_, old, nullptr);
    target.WriteBaseData();
    if (RigaList* params = target.GetParamRows())
        params->CopyParamsFrom(workingRows_, CStringW(kPlacementSection), CStringW(kPlacementGroup), CStringW());
    target.ReadBaseData();
}

void DocumentLoader::RenumberColumnIds(OrvCartella& document) {
    for (int i = 0; OrvDataUnit* unit = document.GetUnitAt(i); ++i) {
        if (unit->GetUnitId() == OrvDataUnit::kParameterTableId) continue;
        if (ODTabDati* table = dynamic_cast<ODTabDati*>(unit)) RenumberTableColumns(*table);
    }
    ConvertParameterTable(document);
    if (OrvAction* logic = document.GetAction()) logic->RenumberOldColumnIds(workingBags_);
}

bool DocumentLoader::UpgradeFromVersion400() {
    if (!document_) return false;
    document_->SetFileName(file_->GetPath());
    if (!ReadVersion400Document() || !ConvertVersion400Document(*document_)) return false;

    CStringW marker;
    if (document_->GetDocumentBag().GetText(kDocumentBagMarkerKey, marker) && marker == CStringW(kVatReportMarker)) {
        // A VAT-report file keeps only its transactions and VAT codes, in a
        // document set up afresh.
        NewFileDescriptor descriptor;
        descriptor.InitFromDocument(document_);
        std::unique_ptr<OrvCartella> fresh = MakeDocument(descriptor);
        if (!fresh) return false;
        fresh->CopyPropertiesFrom(document_, 0);
        if (!fresh->SetupNewDocument()) return false;
        for (const int id : {103, 110}) {
            ODTabDati* mine = fresh->GetTable(id);
            const ODTabDati* theirs = document_->GetTable(id);
            if (mine && theirs) mine->GetRows().Assign(theirs->GetRows());
        }
        fresh->GetBaseData().PW = document_->GetBaseData().PW;
        fresh->SetFileName(file_->GetPath());
        ReplaceDocument(std::move(fresh));
        document_->WriteBaseData();
    }
    document_->GetBaseData().ProtectPlainPassword();
    document_->WriteBaseData();
    document_->SetModified(true);
    document_->SetConverted(true);
    if (!FinishLoad()) return false;
    if (OrvAction* logic = document_->GetAction()) logic->RecheckAll();
    ReportConversion(u"4.00");
    return true;
}

bool DocumentLoader::ConvertVersion400Document(OrvCartella& document) {
    RenumberColumnIds(document);
    for (int i = 0; OrvDataUnit* unit = document.GetUnitAt(i); ++i) {
        if (ODTabDati* table = dynamic_cast<ODTabDati*>(unit)) {
            table->GetRows().RemoveColumnFromAll(3);
            table->GetSecondRows().RemoveColumnFromAll(3);
        }
    }
    Convert400Settings(document);
    OrvAction* logic = document.GetAction();
    if (logic) logic->ConvertOldTables(kOld400);

    // The template: a new file like this one, made as the logic's own after a
    // load makes it: never listed, gone when this ends.
    NewFileDescriptor descriptor;
    descriptor.InitFromDocument(&document);
    std::unique_ptr<OrvCartella> model = MakeDocument(descriptor);
    if (!model || !model->SetupNewDocument()) return false;
    return !logic || logic->ConvertOldLayouts400(*model);
}

void DocumentLoader::Convert400Settings(OrvCartella& document) {
    ODTabDati* table = document.GetTable(OrvDataUnit::kParameterTableId);
    RigaList old;
    if (table) {
        old.Assign(table->GetRows());
        table->GetRows().Clear();
    }
    DocumentBaseData& data = document.GetBaseData();
    const CStringW section(u"CARTELLA");
    const CStringW group(u"DATIBASECARTELLA");
    auto text = [&](const char16_t* item, CStringW& out) {
        CStringW value;
        if (old.GetParamText(value, section, group, CStringW(item))) out = value;
    };
    auto number = [&](const char16_t* item, int& out) {
        int value = 0;
        if (old.HasParamRow(section, group, CStringW(item), CStringW()) &&
            old.GetParamInt(value, section, group, CStringW(item)))
            out = value;
    };
    text(u"Intestazione1", data.Intestazione1);
    text(u"Intestazione2", data.Intestazione2);
    text(u"PW", data.PW);
    number(u"DecimaliImporto", data.amountFormat.decimals);
    number(u"ArrotondaSu05", data.amountFormat.roundingType);
    number(u"StileDefault", data.StileDefault);
    number(u"LangID_current", data.LangID_current);
    number(u"LangID_creazione", data.LangID_creazione);
    number(u"NazioneNr", data.NazioneNr);

    if (OrvAction* logic = document.GetAction()) logic->ConvertOldSettings(kOld400, workingBags_, document, &old);
    document.WriteBaseData();
    document.GetVersions().created = CStringW(kVersion400Creator);
    if (RigaList* params = document.GetParamRows())
        params->CopyParamsFrom(old, CStringW(kPlacementSection), CStringW(kPlacementGroup), CStringW());
    document.ReadBaseData();
}
