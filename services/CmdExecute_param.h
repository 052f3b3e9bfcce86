#pragma once
// One request of the command language: the key=value pairs as given (names
// lower-cased), the fixed keys copied into fields, the document and unit the
// command works on once found, and its answer and error. A request comes from
// the command line (ReadCommandLine) or as one command string (ReadCommandString).

#include "services/NamedValues.h"
#include "core/CStringW.h"
#include "core/ContCampo.h"

class OrvCartella;
class OrvDataUnit;

class CmdExecute_param {
public:
    CmdExecute_param() = default;
    // A request made inside the program for a known document and unit.
    CmdExecute_param(OrvCartella* forDocument, OrvDataUnit* forUnit);
    CmdExecute_param(const CmdExecute_param&) = default;
    CmdExecute_param& operator=(const CmdExecute_param&) = default;
    virtual ~CmdExecute_param() = default;

    // Key 1 of arguments is the program path, keys 2.. the arguments as the
    // process received them. Arguments starting with "-" are key=value switches;
    // the others are kept in plainArguments.
    void ReadCommandLine(const ContCampo& arguments);
    // Items separated by blanks; double quotes keep blanks inside one item.
    void ReadCommandString(const CStringW& text);
    void ParsePairs(const ContCampo& items);
    void ReadKeys();
    // errorText = the code in three digits, ": ", text 3092 and the code's
    // message in the current language, its first "@1" replaced by detail. Code
    // 11 (the command was not carried out) has many causes: detail is its text.
    void SetError(int code, const CStringW& detail);
    // The code with the given text after "COMMAND ERROR:" (a cause the code's
    // own message would misname, e.g. a file that exists but is no document).
    void SetErrorText(int code, const CStringW& text);

    static constexpr int kErrorNotCarriedOut = 11;
    // The value written so that ReadCommandString gives it back whole after "key=":
    // in double quotes, an inner '"' as \", trailing backslashes after the
    // closing quote (inside they would escape it). TAB, CR and LF cannot be
    // carried (ReadCommandString turns them into blanks): false then.
    static bool QuoteValue(const CStringW& value, CStringW& out);

    NamedValues values;
    OrvCartella* document = nullptr;
    OrvDataUnit* unit = nullptr;
    CStringW rawCommand;
    CStringW cmd_file;
    CStringW cmd_table;
    CStringW cmd_column;
    CStringW cmd_row;
    CStringW cmd_pw;
    CStringW cmd_p1;
    CStringW cmd_p2;
    CStringW cmd_p3;
    CStringW log_file;
    CStringW cmd;
    CStringW cmd_op;
    CStringW answer;
    bool useXmlNames = true;
    int errorCode = 0;
    CStringW errorText;
    bool externalCaller = true;
    bool startupRequest = false;
    // Sent by another program over the command socket: like the start-up
    // request, a request no command took ends with error 011.
    bool otherProgram = false;
    bool exitAfter = false;
    bool recordUndo = true;
    bool handled = false;
    ContCampo plainArguments;
};

// Option letters: the upper-case letter in options sets flag, its lower-case
// form clears it (and wins); a letter not mentioned leaves flag as it was.
void ParseLetterOption(const CStringW& options, char16_t letter, bool& flag);
