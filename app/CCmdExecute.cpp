#include "app/CCmdExecute.h"

#include "services/MsgMgr.h"
#include "core/LanguageModules.h"
#include "document/DefStrutDatiExport.h"
#include "document/DocumentList.h"
#include "document/DocumentSaver.h"
#include "document/FileInfo.h"
#include "document/FileInfoBuilder.h"
#include "document/ODTabDati.h"
#include "document/OrvAction.h"
#include "document/OrvCartella.h"
#include "document/OrvDataUnit.h"
#include "document/TextImport.h"

namespace {

// What a command without its subsystem leaves in the log.
constexpr char16_t kUnavailableText[] = u"The command is not available in this version";

bool Is(const CmdExecute_param& request, const char16_t* name) {
    return request.cmd.EqualsText(name);
}

} // namespace

CCmdExecute::~CCmdExecute() = default;

void CCmdExecute::ShowDocument(OrvCartella&) {}

ODTabDati* CCmdExecute::TableOf(const CmdExecute_param& request) {
    return request.unit && request.unit->IsTable() ? static_cast<ODTabDati*>(request.unit) : nullptr;
}

void CCmdExecute::Execute(CmdExecute_param& request) {
    if (Is(request, u"get_lasterror")) {
        GetLastError(request);
        return;
    }
    if (Is(request, u"set_language")) {
        if (LanguageModules* modules = GetLanguageModules()) {
            CStringW code(request.cmd_p1);
            code.MakeLower();
            // An unknown code keeps the current language.
            if (modules->FindLanguageIdByName(code) != 0) modules->SetCurrentLanguageByName(code);
        }
        request.handled = true;
    }
    MsgMgr* messages = GetMsgMgr();
    if (request.externalCaller && messages) {
        messages->Clear(false);
        messages->SetCommandMode(true);
    }

    if (request.cmd_file.HasText()) FindDocument(request);
    if (request.document && request.cmd_table.HasText()) FindUnit(request);
    if (request.document && !request.handled)
        if (OrvAction* logic = request.document->GetAction()) logic->RunNamedCommand(request);
    if (request.document && !request.handled) ExecuteDocumentCommand(request);

    const bool closes =
        request.document && (Is(request, u"file_close") || (request.startupRequest && request.exitAfter));
    // A caller on the command line learns from the exit code and the log's first
    // line that nothing ran; "file_close" is taken when it closes below.
    if (request.startupRequest && !request.handled && request.errorCode == 0 &&
        !(Is(request, u"file_close") && request.document))
        request.SetError(kErrNotHandled, CStringW());

    lastLogText_ = request.errorText;
    if (lastLogText_.HasText()) lastLogText_ += CStringW(u"\r\n");
    if (messages) {
        CStringW lines;
        messages->GetMessagesText(lines);
        lastLogText_ += lines;
    }
    if (request.log_file.HasText() &&
        !(messages && messages->WriteLogFile(request.log_file, request.errorText))) {
        request.SetError(kErrLogNotWritten, request.log_file);
        // The log the caller cannot read says first that it is missing.
        lastLogText_ = request.errorText + CStringW(u"\r\n") + lastLogText_;
    }

    if (closes) {
        if (DocumentList* documents = GetDocumentList()) documents->CloseDocument(request.document);
        request.document = nullptr;
        request.unit = nullptr;
        if (Is(request, u"file_close")) request.handled = true;
    }
    if (request.externalCaller && messages) messages->SetCommandMode(false);

    lastRequest_ = request;
    // The request may outlive what it pointed to; the copy never points anywhere.
    lastRequest_.document = nullptr;
    lastRequest_.unit = nullptr;
}

void CCmdExecute::FindDocument(CmdExecute_param& request) {
    DocumentList* documents = GetDocumentList();
    if (!documents) {
        request.SetError(kErrFileNotFound, CStringW());
        return;
    }
    const bool fileOpen = Is(request, u"file_open");
    const bool noShow = request.cmd_p1.EqualsText(u"noshow");
    request.document = documents->FindByPath(request.cmd_file, false);
    if (request.document) {
        if (!noShow) ShowDocument(*request.document);
        if (fileOpen) request.handled = true;
        return;
    }
    if (!fileOpen) request.document = documents->FindByPath(request.cmd_file, true);
    if (!request.document && (fileOpen || request.startupRequest)) {
        bool wasOpen = true;
        request.document = documents->OpenDocumentSimple(request.cmd_file, &request.cmd_pw, wasOpen,
                                                         !request.externalCaller);
        if (fileOpen) request.handled = true;
        if (request.document && (!request.exitAfter || (fileOpen && !noShow)))
            ShowDocument(*request.document);
    }
    if (!request.document) request.SetError(kErrFileNotFound, CStringW());
}

void CCmdExecute::FindUnit(CmdExecute_param& request) {
    request.unit = request.useXmlNames ? request.document->FindUnitByXmlName(request.cmd_table, true)
                                       : request.document->FindUnitByName(request.cmd_table, false);
    if (request.unit) return;
    request.handled = true;
    request.SetError(kErrTableNotFound, request.cmd_table);
}

void CCmdExecute::ExecuteDocumentCommand(CmdExecute_param& request) {
    OrvCartella* document = request.document;
    if (!document || request.handled) return;
    OrvAction* logic = document->GetAction();
    if (Is(request, u"calc_simple")) {
        request.handled = true;
        if (logic) logic->RecalculateAll();
    } else if (Is(request, u"calc_all")) {
        request.handled = true;
        if (logic) logic->RecheckAll();
    } else if (Is(request, u"file_show")) {
        request.handled = true;
        ShowDocument(*document);
    } else if (Is(request, u"file_save")) {
        request.handled = true;
        DocumentSaver::SaveToPath(*document, document->GetFileName());
    } else if (Is(request, u"file_saveas")) {
        request.handled = true;
        if (request.cmd_p1.HasText())
            DocumentSaver::SaveToPath(*document, request.cmd_p1);
        else
            request.SetError(kErrNoTargetPath, CStringW());
    } else if (Is(request, u"fileinfo")) {
        request.handled = true;
        FileInfoBuilder info(document);
        bool recalculate = false;
        ParseLetterOption(request.cmd_op, u'A', recalculate);
        info.SetRecalculate(recalculate);
        FillFileInfo(info, false);
    }
    if (request.handled) return;
    if (request.unit) ExecuteUnitCommand(request);
    if (request.handled) return;
    if (Is(request, u"import")) {
        request.handled = true;
        Import(request);
    } else if (Is(request, u"deletelines")) {
        request.handled = true;
        DeleteLines(request);
    } else if (Is(request, u"export")) {
        Export(request);
    }
    if (!request.handled && request.cmd.StartsWith(CStringW(u"acc_"))) ReportUnavailable(request);
}

void CCmdExecute::ExecuteUnitCommand(CmdExecute_param& request) {
    if (TableOf(request)) ExecuteTableCommand(request);
}

void CCmdExecute::Import(CmdExecute_param& request) {
    if (!CanImportInto(TableOf(request))) return;
    DefStrutDatiExport definition;
    definition.ReadCommandParameters(request.values);
    ImportRows(request, definition);
    SaveAfterBatchChange(request);
}

void CCmdExecute::ImportRows(CmdExecute_param& request, DefStrutDatiExport& definition) {
    ODTabDati* table = TableOf(request);
    if (!table) return;
    const int number = request.cmd_p2.ToLong();
    const int insertAt = number > 0 ? number - 1 : -1;
    const TextImportResult result = ImportRowsIntoTable(*table, definition, insertAt, request.recordUndo);
    if (!result.read) request.SetError(kErrImportNotRead, result.path);
    // Balances and group rows follow the new rows before anyone reads or saves them.
    if (OrvCartella* document = table->GetDocument(); document && result.rowsInserted > 0)
        document->UpdateAfterChange();
}

void CCmdExecute::DeleteLines(CmdExecute_param& request) {
    ODTabDati* table = TableOf(request);
    if (!table || table->IsProtectedTable() || table->GetUnitId() == OrvDataUnit::kParameterTableId) return;
    if (request.document->DeleteRows(table, true, request.cmd_p1.ToLong() - 1, request.cmd_p2.ToLong()))
        request.document->UpdateAfterChange();
    SaveAfterBatchChange(request);
}

void CCmdExecute::SaveAfterBatchChange(CmdExecute_param& request) {
    if (request.startupRequest && request.exitAfter && request.document)
        DocumentSaver::SaveToPath(*request.document, request.document->GetFileName());
}

void CCmdExecute::Export(CmdExecute_param& request) {
    // The whole-file export runs when the kind's logic has an exporter; the
    // one-table export does not exist yet.
    if (!request.unit && request.document->GetAction() &&
        request.document->GetAction()->ExportFileWithParams(request)) {
        request.handled = true;
        return;
    }
    ReportUnavailable(request);
}

void CCmdExecute::ReportUnavailable(const CmdExecute_param& request) {
    if (MsgMgr* messages = GetMsgMgr()) messages->ReportPlainText(request.cmd, CStringW(kUnavailableText));
}

void CCmdExecute::GetLastError(CmdExecute_param& request) {
    CStringW code;
    code.SetInt(lastRequest_.errorCode, false);
    request.answer = code;
    request.answer += u'\t';
    request.answer += lastRequest_.errorText;
    request.answer += u'\t';
    request.answer += lastRequest_.rawCommand;
    request.answer += u'\t';
    request.handled = true;
}
