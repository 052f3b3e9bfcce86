#include "app/CCmdExecute.h"

#include "services/MessageRecord.h"
#include "services/MsgMgr.h"
#include "core/FileUtils.h"
#include "core/LangString.h"
#include "core/LanguageModules.h"
#include "document/DefStrutDatiExport.h"
#include "document/DocumentCommandScope.h"
#include "export/ArchiviaToSingolaTabella.h"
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

// Texts of the errors that say why a request was not carried out.
constexpr int kSaveFailedText = 3061;
constexpr int kOldFileNotReplacedText = 9542;
constexpr int kUnavailableText = 3288;
constexpr int kUnknownCommandText = 3293;
constexpr int kUnknownSwitchText = 3294;
constexpr int kNeedsDocumentText = 3295;
constexpr int kNeedsTableText = 3296;
constexpr int kNotASwitchText = 3297;
constexpr int kNoColumnImportedText = 3298;
constexpr int kNoFileGivenText = 3290;
constexpr int kNoCommandText = 3301;
constexpr int kOneMessageRaisedText = 9558;
constexpr int kMessagesRaisedText = 9559;

bool Is(const CmdExecute_param& request, const char16_t* name) {
    return request.cmd.EqualsText(name);
}

bool IsOneOf(const CStringW& text, std::initializer_list<const char16_t*> names) {
    for (const char16_t* name : names)
        if (text.EqualsText(name)) return true;
    return false;
}

bool IsKnownCommand(const CStringW& command) {
    return IsOneOf(command,
                   {u"get_lasterror", u"set_language", u"file_open", u"file_close", u"file_show",
                    u"file_save", u"file_saveas", u"calc_simple", u"calc_all", u"fileinfo", u"import",
                    u"deletelines", u"export", u"get_tableinfo", u"get_line", u"get_cell"}) ||
           command.StartsWith(CStringW(u"acc_"));
}

bool NeedsTable(const CStringW& command) {
    return IsOneOf(command, {u"import", u"deletelines", u"get_tableinfo", u"get_line", u"get_cell"});
}

// Switches the language reads; other names beginning like them are taken for
// misspellings when a request fails (options records read further keys).
bool IsKnownSwitch(const CStringW& name) {
    return IsOneOf(name, {u"cmd", u"cmd_file", u"cmd_pw", u"cmd_table", u"cmd_column", u"cmd_row", u"cmd_p1",
                          u"cmd_p2", u"cmd_p3", u"log_file", u"cmd_op", u"cmd_exit", u"cmd_names"}) ||
           !(name.StartsWith(CStringW(u"cmd")) || name.StartsWith(CStringW(u"log")));
}

CStringW TextWith(int textId, const CStringW& detail) {
    CStringW text = LoadLangString(textId);
    text.ReplaceFirst(CStringW(u"@1"), detail);
    return text;
}

// A text of the program followed by the path it is about.
CStringW TextAndPath(int textId, const CStringW& path) {
    CStringW text = LoadLangString(textId);
    text += CStringW(u": ");
    text += path;
    return text;
}

void AppendCause(CStringW& causes, const CStringW& cause) {
    if (causes.HasText()) causes += CStringW(u"; ");
    causes += cause;
}

// Why nothing took the request, naming what was typed or missing.
CStringW NotHandledText(const CmdExecute_param& request) {
    CStringW causes;
    if (!request.cmd.HasText())
        AppendCause(causes, LoadLangString(kNoCommandText));
    else if (!IsKnownCommand(request.cmd))
        AppendCause(causes, TextWith(kUnknownCommandText, request.cmd));
    else if (request.cmd.EqualsText(u"export") || request.cmd.StartsWith(CStringW(u"acc_")))
        AppendCause(causes, TextAndPath(kUnavailableText, request.cmd));
    else if (!request.document)
        AppendCause(causes, TextWith(kNeedsDocumentText, request.cmd));
    else if (NeedsTable(request.cmd) && !request.unit)
        AppendCause(causes, TextWith(kNeedsTableText, request.cmd));
    CStringW name;
    for (int k = 1; k <= request.values.names.MaxKey(); ++k)
        if (request.values.names.GetText(k, name) && name.HasText() && !IsKnownSwitch(name))
            AppendCause(causes, TextWith(kUnknownSwitchText, CStringW(u"-") + name));
    for (int k = 1; k <= request.plainArguments.MaxKey(); ++k)
        if (request.plainArguments.GetText(k, name) && name.HasText())
            AppendCause(causes, TextWith(kNotASwitchText, name));
    return causes;
}

} // namespace

CCmdExecute::~CCmdExecute() = default;

void CCmdExecute::ShowDocument(OrvCartella& document) {
    if (documentShower_) documentShower_(document);
}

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
            // An unknown code keeps the current language. A change retitles
            // the windows and rebuilds the menus in the new language.
            const int before = modules->GetCurrentLanguage();
            if (modules->FindLanguageIdByName(code) != 0 && modules->SetCurrentLanguageByName(code) != before)
                if (DocumentList* documents = GetDocumentList()) documents->NotifyLanguageChanged();
        }
        request.handled = true;
    }
    MsgMgr* messages = GetMsgMgr();
    if (request.externalCaller && messages) {
        messages->Clear(false);
        messages->SetCommandMode(true);
    }
    const int messagesBefore = messages ? messages->GetCount() : 0;

    if (request.cmd_file.HasText()) FindDocument(request);
    if (request.document && request.cmd_table.HasText()) FindUnit(request);
    {
        // A close asked meanwhile (a box of the window's own command, another
        // request) waits for this command.
        DocumentCommandScope running(request.document);
        if (request.document && !request.handled)
            if (OrvAction* logic = request.document->GetAction()) logic->RunNamedCommand(request);
        if (request.document && !request.handled) ExecuteDocumentCommand(request);
    }
    if (DocumentList* documents = GetDocumentList();
        documents && request.document && !documents->Contains(request.document)) {
        request.document = nullptr;
        request.unit = nullptr;
    }

    const bool closes =
        request.document && (Is(request, u"file_close") || (request.startupRequest && request.exitAfter));
    // A caller on the command line or the socket learns from the exit code and the log's first
    // line that nothing ran; "file_close" is taken when it closes below.
    if ((request.startupRequest || request.otherProgram) && !request.handled && request.errorCode == 0 &&
        !(Is(request, u"file_close") && request.document))
        request.SetError(kErrNotHandled, NotHandledText(request));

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
    // Before a close: the first message still names its table and column.
    // Only a command from outside counts: the list was emptied for it and
    // nothing empties it while command mode lasts.
    if (request.otherProgram && request.externalCaller && messages)
        SummarizeRaisedMessages(request, *messages, messages->GetCount() - messagesBefore);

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
    if (!request.document) SetOpenError(request);
}

void CCmdExecute::SetOpenError(CmdExecute_param& request) {
    // "Not found" only for a path where nothing is; what exists but cannot be
    // opened says why, with the path.
    const DocumentList* documents = GetDocumentList();
    CStringW path;
    GetFullPath(path, request.cmd_file);
    int reason = documents ? documents->GetLastOpenFailure() : 0;
    // Nothing was tried (the command may not open files): the path tells.
    if (reason == 0 || !(request.startupRequest || Is(request, u"file_open"))) {
        switch (ClassifyPath(path)) {
        case PathKind::kMissing:
            reason = DocumentList::kFileNotFoundText;
            break;
        case PathKind::kFolder:
            reason = DocumentList::kFolderText;
            break;
        default:
            reason = DocumentList::kUnreadableText;
            break;
        }
    }
    if (reason == DocumentList::kFileNotFoundText)
        request.SetError(kErrFileNotFound, CStringW());
    else
        request.SetErrorText(kErrFileNotFound, TextAndPath(reason, path));
}

OrvDataUnit* CCmdExecute::FindTableByOutsideName(const OrvCartella& document, const CStringW& name,
                                                 bool xmlNamesFirst) {
    if (!name.HasText()) return nullptr;
    // A name of one kind may be another table's name of the other kind (a
    // table the user named): the kind the caller asked for wins.
    if (xmlNamesFirst)
        if (OrvDataUnit* unit = document.FindUnitByXmlName(name, true)) return unit;
    if (OrvDataUnit* unit = document.FindUnitByName(name, false)) return unit;
    CStringW wanted(name);
    wanted.MakeUpper();
    for (int index = 0; index < document.GetUnitCount(); ++index) {
        OrvDataUnit* unit = document.GetUnitAt(index);
        CStringW caption = unit ? unit->GetCaption() : CStringW();
        caption.MakeUpper();
        if (unit && caption == wanted) return unit;
    }
    return xmlNamesFirst ? nullptr : document.FindUnitByXmlName(name, true);
}

void CCmdExecute::FindUnit(CmdExecute_param& request) {
    request.unit = FindTableByOutsideName(*request.document, request.cmd_table, request.useXmlNames);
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
        Save(request, document->GetFileName());
    } else if (Is(request, u"file_saveas")) {
        request.handled = true;
        if (request.cmd_p1.HasText())
            Save(request, request.cmd_p1);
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
    ODTabDati* table = TableOf(request);
    if (OrvCartella::RefuseProtectedTable(table) || !CanImportInto(table)) return;
    DefStrutDatiExport definition;
    definition.ReadCommandParameters(request.values);
    ImportRows(request, definition);
    // A refused import changed nothing: the file stays as it is.
    if (request.errorCode == 0) SaveAfterBatchChange(request);
}

void CCmdExecute::ImportRows(CmdExecute_param& request, DefStrutDatiExport& definition) {
    ODTabDati* table = TableOf(request);
    if (!table) return;
    const int number = request.cmd_p2.ToLong();
    const int insertAt = number > 0 ? number - 1 : -1;
    if (!definition.fileName.HasText() && !definition.importFromClipboard) {
        request.SetErrorText(kErrImportNotRead, LoadLangString(kNoFileGivenText));
        return;
    }
    const TextImportResult result = ImportRowsIntoTable(*table, definition, insertAt, request.recordUndo);
    if (!result.read)
        request.SetError(kErrImportNotRead, result.path);
    else if (result.noColumnNamed)
        request.SetError(kErrNotHandled, TextWith(kNoColumnImportedText, table->GetXmlName()));
    // Balances and group rows follow the new rows before anyone reads or saves them.
    if (OrvCartella* document = table->GetDocument(); document && result.rowsInserted > 0)
        document->UpdateAfterChange();
}

void CCmdExecute::DeleteLines(CmdExecute_param& request) {
    ODTabDati* table = TableOf(request);
    if (!table || OrvCartella::RefuseProtectedTable(table) ||
        table->GetUnitId() == OrvDataUnit::kParameterTableId)
        return;
    if (request.document->DeleteRows(table, true, request.cmd_p1.ToLong() - 1, request.cmd_p2.ToLong()))
        request.document->UpdateAfterChange();
    SaveAfterBatchChange(request);
}

void CCmdExecute::SaveAfterBatchChange(CmdExecute_param& request) {
    if (request.startupRequest && request.exitAfter && request.document)
        Save(request, request.document->GetFileName());
}

void CCmdExecute::Save(CmdExecute_param& request, const CStringW& path) {
    OrvCartella& document = *request.document;
    // The window asks before a file of an older version is replaced by the
    // current format; a command cannot ask, so it leaves the old file alone.
    if (document.IsConverted() && DocumentSaver::IsOwnFile(document, path)) {
        const CStringW oldFile = DocumentSaver::CanonicalPath(path);
        if (MsgMgr* messages = GetMsgMgr()) messages->ReportValue(oldFile, kOldFileNotReplacedText);
        request.SetErrorText(kErrNotHandled, TextAndPath(kOldFileNotReplacedText, oldFile));
        return;
    }
    // The saver has logged 3061 with the path and its cause; the first line
    // of the answer names the cause too.
    int cause = 0;
    if (DocumentSaver::SaveToPath(document, path, &cause)) return;
    CStringW text = LoadLangString(kSaveFailedText);
    if (cause) text += CStringW(u": ") + LoadLangString(cause);
    request.SetErrorText(kErrNotHandled, text + CStringW(u": ") + path);
}

void CCmdExecute::Export(CmdExecute_param& request) {
    // One table: its own export with the request's options only. The whole
    // file: the kind's logic (an accounting file has no plain export). What
    // wrote nothing stays unhandled (011) with its reason in the log: the
    // export's own message (3061 and the path), else "not available".
    MsgMgr* messages = GetMsgMgr();
    const int messagesBefore = messages ? messages->GetCount() : 0;
    if (request.unit) {
        ODTabDati* table = TableOf(request);
        const int type = ExportTypeFromName(request.cmd_p2);
        if (table && type != kExportNone) {
            ArchiviaToSingolaTabella exporter(table, type);
            exporter.ReadCommandParameters(request.values);
            request.handled = exporter.Execute(false);
        }
    } else if (request.document->GetAction()) {
        request.handled = request.document->GetAction()->ExportFileWithParams(request);
    }
    if (request.handled) return;
    if (!messages || messages->GetCount() == messagesBefore) {
        ReportUnavailable(request);
        return;
    }
    // The export said why (3061 about the target): the answer says the same.
    // Messages are kept newest first, and older ones (a start-up's, an
    // earlier command's) may still be there: only this export's count.
    const int added = messages->GetCount() - messagesBefore;
    const MessageRecord* failure = nullptr;
    for (int i = 0; i < added && !failure; ++i) {
        const MessageRecord* message = messages->GetMessage(i);
        if (message && message->helpId == kSaveFailedText && message->subject.HasText()) failure = message;
    }
    // Another cause than the target: the newest message of the export, as it reads.
    if (!failure) failure = messages->GetMessage(0);
    if (!failure) return;
    CStringW text = failure->text;
    if (failure->subject.HasText()) text += CStringW(u": ") + failure->subject;
    request.SetError(kErrNotHandled, text);
}

void CCmdExecute::ReportUnavailable(const CmdExecute_param& request) {
    if (MsgMgr* messages = GetMsgMgr())
        messages->ReportPlainText(request.cmd, LoadLangString(kUnavailableText));
}

void CCmdExecute::SummarizeRaisedMessages(CmdExecute_param& request, MsgMgr& messages, int raised) {
    if (raised <= 0 || request.errorCode != 0) return;
    // Newest first: the first raised is the oldest of this run.
    const MessageRecord* oldest = messages.GetMessage(raised - 1);
    if (!oldest) return;
    MessageRecord first(*oldest);
    const CStringW line = first.FormatLine(false, messages.GetTargetResolver());
    if (raised == 1) {
        request.errorText = TextWith(kOneMessageRaisedText, line);
        return;
    }
    CStringW count;
    count.SetInt(raised, true);
    CStringW text = TextWith(kMessagesRaisedText, count);
    text.ReplaceFirst(CStringW(u"@2"), line);
    request.errorText = text;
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
