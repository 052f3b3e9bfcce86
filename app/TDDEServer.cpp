/*
 * Maps the topics and data of a command connection onto command requests and runs them on one
 * shared executor. A CONNECT execute or request goes through ExecuteCommandString: enclosing
 * brackets are stripped, a short item such as GETCELL is rewritten into a command string with
 * quoted fields, the result is read into the request and executed. A SYSTEM execute instead builds
 * a file_open request straight from the path, so the path is never parsed for keys. Requests on
 * any topic other than CONNECT run nothing and leave error 011 naming the item.
 */
#include "app/TDDEServer.h"

#include "app/CCmdExecute.h"
#include "core/LangString.h"
#include "core/ProductConstants.h"

#include <string_view>

namespace {

constexpr char16_t kServiceAlias[] = u"VODERI";
constexpr int kFieldNotCarriedText = 3300;
constexpr int kSystemRequestText = 3473;
constexpr int kNoExecuteDataText = 3474;

// Both sides are copied and lowercased before the comparison, so neither argument is changed.
bool SameNoCase(const CStringW& a, const char16_t* b) {
    CStringW left(a), right(b);
    left.MakeLower();
    right.MakeLower();
    return left == right;
}

// The short items: the command and the keys its fields 1, 2, ... go under.
struct ShortcutItem {
    // keys lists, in order, the command keys that fields 1 to 4 go under. Unused slots are
    // zero-initialised, which ends the field loop. namesFlag adds "cmd_names=a" unless an XML
    // field is given.
    const char16_t* name;
    const char16_t* command;
    const char16_t* keys[4];
    bool namesFlag;
};

// The accounting items go under the keys their commands read; the
// recalculation is "calc_simple", the command that recalculates a document.
constexpr ShortcutItem kShortcutItems[] = {
    {u"DOC_OPEN", u"file_open", {u"cmd_file"}, false},
    {u"DOC_SAVE", u"file_save", {u"cmd_file"}, false},
    {u"DOC_CLOSE", u"file_close", {u"cmd_file"}, false},
    {u"DOC_STATISTICS", u"fileinfo", {u"cmd_file"}, false},
    {u"ACC_ACCOUNTCARD", u"acc_accountcard", {u"cmd_file", u"cmd_p1", u"period_begin", u"period_end"}, false},
    {u"ACC_VATREPORT", u"acc_vatreport", {u"cmd_file", u"period_begin", u"period_end"}, false},
    {u"ACC_EXTERNALREPORT", u"acc_externalreport", {u"cmd_file", u"cmd_p1", u"cmd_p2"}, false},
    {u"ACC_BALANCEPERIOD", u"acc_balanceperiod", {u"cmd_file", u"period_begin", u"period_end"}, false},
    {u"ACC_RECALCULATESIMPLE", u"calc_simple", {u"cmd_file"}, false},
    {u"TABLEINFO", u"get_tableinfo", {u"cmd_file", u"cmd_table"}, true},
    {u"GETLINE", u"get_line", {u"cmd_file", u"cmd_table", u"cmd_row"}, true},
    {u"GETCELL", u"get_cell", {u"cmd_file", u"cmd_table", u"cmd_row", u"cmd_column"}, true},
};

// Fields 4 to 9 of an item with namesFlag are scanned for "XML" or "xml".
constexpr unsigned kLastFlagField = 9;

} // namespace

bool TDDEServer::IsConnectTopic(const CStringW& topic) {
    return SameNoCase(topic, u"CONNECT");
}

bool TDDEServer::IsSupportedTopic(const CStringW& topic) {
    return IsConnectTopic(topic) || SameNoCase(topic, u"SYSTEM");
}

bool TDDEServer::AcceptConnect(const CStringW& topic, const CStringW& service) {
    if (!IsSupportedTopic(topic)) return false;
    CStringW programId = GetProgramId();
    programId.MakeLower();
    CStringW name(service);
    name.MakeLower();
    return name == programId || SameNoCase(service, kServiceAlias);
}

// Field 0 must match an item name. Each of that item's keys takes the matching field, quoted by
// QuoteValue. For example, "GETLINE;f;t;3" gives "cmd=get_line cmd_file=<f> cmd_table=<t>
// cmd_row=<3> cmd_names=a". A field that is missing from the text is still emitted, with an empty
// value.
CStringW TDDEServer::TranslateShortcutItem(const CStringW& text, bool& fieldFault) {
    fieldFault = false;
    CStringW name;
    text.GetField(0, u';', name);
    for (const ShortcutItem& item : kShortcutItems) {
        if (!name.EqualsText(item.name)) continue;
        CStringW command(u"cmd=");
        command += CStringW(item.command);
        CStringW field, quoted;
        for (unsigned k = 0; k < 4 && item.keys[k]; ++k) {
            // Cleared before each read, so no earlier field's text can carry into this key.
            field.Clear();
            text.GetField(k + 1, u';', field);
            // If any field cannot be quoted, the whole translation is dropped: the result is empty
            // with fieldFault set, which the caller tells apart from "no short item".
            if (!CmdExecute_param::QuoteValue(field, quoted)) {
                fieldFault = true;
                return CStringW();
            }
            command += u' ';
            command += CStringW(item.keys[k]);
            command += u'=';
            command += quoted;
        }
        if (item.namesFlag) {
            bool xmlNames = false;
            for (unsigned k = 4; k <= kLastFlagField; ++k) {
                field.Clear();
                text.GetField(k, u';', field);
                if (field.EqualsText(u"XML") || field.EqualsText(u"xml")) xmlNames = true;
            }
            // Only when none of fields 4 to 9 asks for XML.
            if (!xmlNames) command += CStringW(u" cmd_names=a");
        }
        return command;
    }
    // Text that names no short item gives an empty result, and the caller then reads the text as a
    // command string unchanged.
    return CStringW();
}

void TDDEServer::ExecuteCommandString(CmdExecute_param& request) {
    CStringW text = request.rawCommand;
    const unsigned length = text.GetLength();
    // Outer brackets are stripped only when both are present. "[GETLINE;f;t;1]" becomes
    // "GETLINE;f;t;1", and "[]" becomes empty.
    if (length >= 2 && text.GetAt(0) == u'[' && text.GetAt(length - 1) == u']') {
        CStringW inner;
        text.Mid(inner, 1, length - 2);
        text = inner;
    }
    bool fieldFault = false;
    const CStringW translated = TranslateShortcutItem(text, fieldFault);
    request.otherProgram = true;
    // A field a command string cannot carry runs nothing: the empty request
    // ends with 011 and its cause, which get_lasterror then tells like any other error.
    if (fieldFault)
        request.SetErrorText(CmdExecute_param::kErrorNotCarriedOut, LoadLangString(kFieldNotCarriedText));
    else
        request.ReadCommandString(translated.HasText() ? translated : text);
    executor_.Execute(request);
    // When a command leaves no answer, its error text becomes the answer, so a requester always
    // receives the reason for a failure.
    if (!request.answer.HasText() && request.errorText.HasText()) request.answer = request.errorText;
}

bool TDDEServer::OnExecute(const CStringW& topic, const CStringW& data, CmdExecute_param& request) {
    // An unsupported topic returns false without touching the request.
    if (!IsSupportedTopic(topic)) return false;
    if (!data.HasText()) {
        request.SetError(CmdExecute_param::kErrorNotCarriedOut, LoadLangString(kNoExecuteDataText));
        return false;
    }
    if (IsConnectTopic(topic)) {
        request.rawCommand = data;
        ExecuteCommandString(request);
        return request.handled;
    }
    // The desktop's open: the data is one path, never read as a command string,
    // so a file name cannot smuggle in keys of its own.
    CStringW path(data);
    const unsigned length = path.GetLength();
    // One pair of enclosing double quotes is removed, so "\"/a b.ac2\"" opens "/a b.ac2". Any
    // other quoting is kept as part of the name.
    if (length >= 2 && path.GetAt(0) == u'"' && path.GetAt(length - 1) == u'"') {
        CStringW inner;
        path.Mid(inner, 1, length - 2);
        path = inner;
    }
    request.rawCommand = data;
    request.cmd = CStringW(u"file_open");
    request.cmd_file = path;
    // The key values are set as well as the fields, so a command that reads either sees the same
    // file.
    request.values.Set(CStringW(u"cmd"), request.cmd);
    request.values.Set(CStringW(u"cmd_file"), path);
    // The request is marked as coming from another program but not as an external caller.
    request.externalCaller = false;
    request.otherProgram = true;
    executor_.Execute(request);
    return request.handled;
}

bool TDDEServer::OnRequest(const CStringW& topic, const CStringW& item, CmdExecute_param& request) {
    if (!IsConnectTopic(topic)) {
        // No data, as on "SYSTEM" ever, but the error says why and names what was sent.
        CStringW text = LoadLangString(kSystemRequestText);
        text.ReplaceFirst(CStringW(u"@1"), item);
        request.rawCommand = item;
        request.SetError(CmdExecute_param::kErrorNotCarriedOut, text);
        return false;
    }
    request.rawCommand = item;
    ExecuteCommandString(request);
    // Always true on CONNECT, whatever the command did. Success or failure is read from
    // request.answer and the request's error.
    return true;
}
