/*
 * Drives an export of a document's tables to HTML, XML or Excel XML. The constructor takes the
 * extension and format name from the type. Options come from the parameter rows (first key VARIA,
 * second key prefix plus format name), or else from defaults derived from the document. Execute
 * may ask for options, then creates the writer for options_->type and calls the subclass's Export.
 * WriteOutputFile uses that writer_, so it must run after Execute has created it.
 */
#include "export/ArchiviaTo.h"

#include "core/FileUtils.h"
#include "core/LangString.h"
#include "core/ListaCStringRefSalvati.h"
#include "core/SafeFileWriter.h"
#include "core/SystemHelpers.h"
#include "core/Utf8.h"
#include "document/DocumentFileUtils.h"
#include "document/FileInfo.h"
#include "document/FileInfoBuilder.h"
#include "document/OptionRecordEditor.h"
#include "document/OrvAction.h"
#include "document/OrvCartella.h"
#include "document/ODTabDati.h"
#include "document/OrvDataUnit.h"
#include "document/PromptService.h"
#include "export/ConvToExcel.h"
#include "export/ConvToXml.h"
#include "export/ConvertTabellaToHtml.h"
#include "services/MsgMgr.h"

#include <sys/stat.h>

#include <algorithm>

namespace {

// Indexed by type minus one, in step with kFormatNames.
const char16_t* const kExtensions[] = {u"html", u"xml", u"excel.xml"};
const char16_t* const kFormatNames[] = {u"html", u"xml", u"excel"};

// The same file on disk (a link or another spelling of the path included).
bool SameFile(const CStringW& a, const CStringW& b) {
    // An empty path never matches, so an unnamed document is never compared.
    if (!a.HasText() || !b.HasText()) return false;
    struct stat sa {
    }, sb{};
    // If either path cannot be stat-ed, for instance a target not yet created, the comparison
    // falls back to the full path spellings.
    if (stat(TextToUtf8(a).c_str(), &sa) != 0 || stat(TextToUtf8(b).c_str(), &sb) != 0) {
        CStringW fullA, fullB;
        GetFullPath(fullA, a);
        GetFullPath(fullB, b);
        return fullA == fullB;
    }
    // Same device and inode, so hard links and other spellings of one file match.
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace

ArchiviaTo::ArchiviaTo(OrvCartella* document, int type) : document_(document), type_(type) {
    // Types outside 1..3 fall back to the HTML names; type_ still keeps the value as given.
    const int index = (type >= 1 && type <= 3) ? type - 1 : 0;
    extension_ = CStringW(kExtensions[index]);
    formatName_ = CStringW(kFormatNames[index]);
}

ArchiviaTo::~ArchiviaTo() = default;

bool ArchiviaTo::ShouldExportUnit(const OrvDataUnit* unit) const {
    if (!unit) return false;
    // The parameter table is never exported, even if it saves rows.
    if (unit->GetUnitId() == OrvDataUnit::kParameterTableId) return false;
    // The file-info unit is exported whenever includeFileInfo is set; every other unit, and this
    // one without that option, follows its save-rows flag.
    if (unit == fileInfoUnit_ && options_ && options_->includeFileInfo) return true;
    return unit->GetSaveRows();
}

bool ArchiviaTo::Execute(bool askOptions) {
    if (!options_) return false;
    if (askOptions && !AskOptions()) return false;
    if (MsgMgr* messages = GetMsgMgr()) messages->SetWarningDialogOn(true);
    // The writer follows options_->type, not the constructor's type; any other value returns false
    // before anything is written.
    switch (options_->type) {
    case 1:
        writer_ = std::make_unique<ConvertTabellaToHtml>(*options_);
        break;
    case 2:
        writer_ = std::make_unique<ConvToXml>(*options_);
        break;
    case 3:
        writer_ = std::make_unique<ConvToExcel>(*options_);
        break;
    default:
        return false;
    }
    // The recheck runs before Export, so the written values are the rechecked ones.
    if (options_->recheckFirst && document_ && document_->GetAction()) document_->GetAction()->RecheckAll();
    const bool result = Export();
    // Only a file that was written is shown.
    if (result && options_->displayFile && document_) {
        if (OrvDataWindow* window = document_->GetActiveWindow()) {
            CStringW path;
            options_->GetOutputPath(path, document_);
            LaunchWithShell(window, path, CStringW(), 1, 0);
        }
    }
    // Reached on every path past the writer choice, whether the export succeeded or not.
    TrimStringPool();
    return result;
}

void ArchiviaTo::SetDefaultOptions() {
    if (!options_) return;
    // The prefix goes in front of the extension, and that text replaces the extension of the
    // document's file name. An unnamed document leaves outputFile empty.
    CStringW namePart = extension_;
    if (fileNamePrefix_.HasText()) namePart = fileNamePrefix_ + namePart;
    CStringW path = document_ ? document_->GetFileName() : CStringW();
    if (path.HasText()) {
        ReplaceExtension(path, namePart);
        CStringW name;
        GetPathFileName(name, path, false);
        path = name;
    }
    options_->outputFile = path;
    if (document_) {
        options_->header1 = document_->GetBaseData().Intestazione1;
        options_->header2 = document_->GetBaseData().Intestazione2;
    }
}

CStringW ArchiviaTo::StoredOptionsKey() const {
    // With an empty prefix and type 2 the key is "xml".
    return keyPrefix_ + formatName_;
}

bool ArchiviaTo::LoadOptions() {
    if (!options_) return false;
    // Defaults are applied when there is no document or nothing stored loads, so the answer is
    // true whenever options exist.
    if (!document_ || !options_->LoadFromParams(document_->GetParamRows(), CStringW(u"VARIA"),
                                                StoredOptionsKey(), CStringW()))
        SetDefaultOptions();
    return true;
}

bool ArchiviaTo::SaveOptions() {
    if (!options_ || !document_) return false;
    return options_->SaveToParams(document_->GetParamRows(), CStringW(u"VARIA"), StoredOptionsKey(),
                                  CStringW());
}

std::vector<int> ArchiviaTo::SheetPages(int type, bool wholeFile) {
    std::vector<int> pages;
    // Type 1 for a whole file gives 4040, 4045, 4041; type 3 for one table gives only 4043.
    pages.push_back(type == 2 ? 4042 : type == 3 ? 4043 : 4040);
    if (wholeFile) pages.push_back(4045);
    if (type == 1) pages.push_back(4041);
    return pages;
}

bool ArchiviaTo::RunOptionSheet(bool wholeFile) {
    return options_ && RunOptionSheet(SheetPages(options_->type, wholeFile), false);
}

bool ArchiviaTo::RunOptionSheet(const std::vector<int>& pages, bool hideSelection) {
    // An active data window is required; without one nothing is edited.
    if (!options_ || !document_ || !document_->GetActiveWindow()) return false;
    PromptService::ExportSheet sheet;
    sheet.title = title_;
    sheet.document = document_;
    sheet.pages = pages;
    sheet.hideSelection = hideSelection;
    if (!EditOptionsInSheet(sheet)) return false;
    CStringW path;
    options_->GetOutputPath(path, document_);
    // On No to replacing the file, the edited options are already in options_ but are neither
    // stored nor marking the document.
    if (path.HasText() && FileExists(path)) {
        CStringW text = path;
        text += CStringW(u"\n\r  ");
        text += LoadLangString(kFileExistsText);
        if (GetPromptService().AskYesNo(text, LoadLangString(kProductNameText)) != PromptService::kYes)
            return false;
    }
    // The document is marked modified only when the options were stored in its parameter rows; a
    // failed store still answers true.
    if (SaveOptions()) document_->SetModified(true);
    return true;
}

void ArchiviaTo::MakeFileInfoUnit() {
    // Without includeFileInfo or a document, fileInfoUnit_ keeps its previous value.
    if (!options_ || !options_->includeFileInfo || !document_) return;
    FileInfoBuilder info(document_);
    FillFileInfo(info, false);
    fileInfoUnit_ = info.GetTable();
}

std::vector<ODTabDati*> ArchiviaTo::TablesToWrite() const {
    std::vector<OrvDataUnit*> units;
    if (document_)
        for (int i = 0; i < document_->GetUnitCount(); ++i)
            if (OrvDataUnit* unit = document_->GetUnitAt(i)) units.push_back(unit);
    std::stable_sort(units.begin(), units.end(), [](const OrvDataUnit* a, const OrvDataUnit* b) {
        return a->GetDisplayOrder() < b->GetDisplayOrder();
    });
    std::vector<ODTabDati*> tables;
    // The static_cast relies on IsTable having been checked first.
    for (OrvDataUnit* unit : units)
        if (unit->IsTable() && ShouldExportUnit(unit)) tables.push_back(static_cast<ODTabDati*>(unit));
    return tables;
}

bool ArchiviaTo::EditOptionsInSheet(const PromptService::ExportSheet& sheet) {
    return OptionRecordEditor::Edit(*options_, [&](ConvertTo_Parametri& working) {
        return GetPromptService().EditExportOptions(sheet, working);
    });
}

bool ArchiviaTo::ReportSaveFailed() {
    CStringW path;
    // The path is worked out again from the options, so the message names the target.
    if (options_) options_->GetOutputPath(path, document_);
    if (MsgMgr* messages = GetMsgMgr()) {
        messages->SetWarningDialogOn(true);
        messages->ReportValue(path, kSaveFailedText);
    }
    return false;
}

bool ArchiviaTo::WriteOutputFile(const std::vector<ODTabDati*>& tables,
                                 const std::vector<ExportPart>& parts) {
    CStringW path;
    options_->GetOutputPath(path, document_);
    // Every failure goes through ReportSaveFailed, which answers false.
    auto fail = [this]() { return ReportSaveFailed(); };
    // The document's own file and its backup are never replaced by an export.
    if (document_) {
        const CStringW own = document_->GetFileName();
        // The document file, its backup as GetBackupFileName names it, and the same name with
        // extension "bak" are all refused.
        CStringW bak = own;
        ReplaceExtension(bak, CStringW(u"bak"));
        if (SameFile(path, own) || SameFile(path, GetBackupFileName(own)) ||
            (own.HasText() && SameFile(path, bak)))
            return fail();
    }
    SafeFileWriter file(path);
    if (!file.Open()) return fail();
    // Commit is skipped when the writer fails, so the target keeps its previous contents.
    if (!writer_->WriteToFile(file, document_, tables, parts) || !file.Commit()) return fail();
    return true;
}
