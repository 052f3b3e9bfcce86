#pragma once
// Runs one request of the command language: finds or opens the document named
// by cmd_file, finds the table named by cmd_table, offers the request to the
// document's logic, runs the generic command, writes the log file, closes the
// document when asked, and leaves the answer and the error in the request.
//
// One executor lives as long as the program, so that "get_lasterror" answers
// the request run before it in the same process. Errors never stop a run:
// each failure records its code in the request and the steps that still
// apply (the log file, closing) go on.
//
// The commands of the accounting kinds ("acc_...") and the exports belong to
// their own subsystems; until a document's logic or the host takes them they
// stay unhandled, with a message in the log saying so.

#include "services/CmdExecute_param.h"
#include "core/CStringW.h"

#include <functional>

class DefStrutDatiExport;
class MsgMgr;
class ODTabDati;
class OrvCartella;
class OrvDataUnit;

class CCmdExecute {
public:
    // Error codes of the requests.
    static constexpr int kErrNoTargetPath = 1;
    static constexpr int kErrFileNotFound = 4;
    static constexpr int kErrTableNotFound = 5;
    static constexpr int kErrColumnNotFound = 6;
    static constexpr int kErrRowNotFound = 7;
    static constexpr int kErrComparisonColumnNotFound = 8;
    static constexpr int kErrNotHandled = 11;
    static constexpr int kErrImportNotRead = 13;
    static constexpr int kErrLogNotWritten = 14;

    CCmdExecute() = default;
    CCmdExecute(const CCmdExecute&) = delete;
    CCmdExecute& operator=(const CCmdExecute&) = delete;
    virtual ~CCmdExecute();

    void Execute(CmdExecute_param& request);
    void ExecuteDocumentCommand(CmdExecute_param& request);
    void ExecuteUnitCommand(CmdExecute_param& request);
    void ExecuteTableCommand(CmdExecute_param& request);
    // 0 the header row, 1..n a row, -1 after raising 7 or 8.
    int ResolveRow(CmdExecute_param& request);
    // Also called by the grid's import with a request made for its table.
    void ImportRows(CmdExecute_param& request, DefStrutDatiExport& definition);
    void DeleteLines(CmdExecute_param& request);
    void GetLastError(CmdExecute_param& request);
    void GetTableInfo(CmdExecute_param& request);
    void GetLine(CmdExecute_param& request);
    void GetCell(CmdExecute_param& request);

    // The unit cmd_table names, however a caller outside the program names it:
    // its XML name (as written), its name (as TABLEINFO's TableName gives it)
    // or the text on its tab, both with case ignored. The kind the request
    // asks for (XML or displayed names) is tried first. Null when none.
    static OrvDataUnit* FindTableByOutsideName(const OrvCartella& document, const CStringW& name,
                                               bool xmlNamesFirst);

    // The request last executed (its document and unit cleared: they may be gone).
    const CmdExecute_param& GetLastRequest() const { return lastRequest_; }
    // The text the last request's log file got, or would have got without log_file.
    const CStringW& GetLastLogText() const { return lastLogText_; }

    // The window run brings a document's window forward through this; without
    // it (no window) ShowDocument does nothing.
    void SetDocumentShower(std::function<void(OrvCartella&)> shower) { documentShower_ = std::move(shower); }

protected:
    // Brings the document's window to the front; nothing without windows.
    virtual void ShowDocument(OrvCartella& document);

private:
    void FindDocument(CmdExecute_param& request);
    void FindUnit(CmdExecute_param& request);
    // The one-table and whole-file exports.
    void Export(CmdExecute_param& request);
    void Import(CmdExecute_param& request);
    void SaveAfterBatchChange(CmdExecute_param& request);
    // Saves the request's document to path; a failed save raises 011.
    void Save(CmdExecute_param& request, const CStringW& path);
    // 004 with the cause: nothing at the path ("File not found"), else the
    // reason the open road gave (a folder, no right to read, not a document,
    // a refused open) followed by the path.
    static void SetOpenError(CmdExecute_param& request);
    // The request's unit when it is a table (the request itself lives below
    // the documents and cannot tell).
    static ODTabDati* TableOf(const CmdExecute_param& request);
    // The column named by name in the table (XML name or displayed name as
    // the request says); 0 when none.
    static int FindColumn(const CmdExecute_param& request, const ODTabDati& table, const CStringW& name);
    // A cell's text for an answer: formatted as the cell editor shows it, else
    // dates and times in ISO form when isoForm, else as stored.
    static CStringW CellAnswerText(const ODTabDati& table, int row, int column, bool formatted, bool isoForm);
    static void ReportUnavailable(const CmdExecute_param& request);
    // A request from another program that ended without an error but whose run
    // reported messages (refused or turned rows) says so in its error text:
    // how many, and the first as the message window shows it.
    static void SummarizeRaisedMessages(CmdExecute_param& request, MsgMgr& messages, int raised);

    CmdExecute_param lastRequest_;
    CStringW lastLogText_;
    std::function<void(OrvCartella&)> documentShower_;
};
