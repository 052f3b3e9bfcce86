#pragma once
// The command side of the command socket: which service and topics a
// connection may name, and what an execute or a request runs. Topic "CONNECT"
// carries command strings (or the short items such as GETCELL); topic
// "SYSTEM" carries a file to open, as the desktop's "open with" does. Every
// transaction runs on the process's one executor, so that "get_lasterror"
// answers the transaction before it, whichever connection sent that.
//
// The transport (frames, connections, the queue) is the window's
// CommandSocketServer; this class knows nothing of sockets.

#include "core/CStringW.h"
#include "services/CmdExecute_param.h"

class CCmdExecute;

class TDDEServer {
public:
    explicit TDDEServer(CCmdExecute& executor) : executor_(executor) {}
    TDDEServer(const TDDEServer&) = delete;
    TDDEServer& operator=(const TDDEServer&) = delete;

    // Names compared ignoring case.
    static bool IsConnectTopic(const CStringW& topic);
    static bool IsSupportedTopic(const CStringW& topic);
    // A supported topic and the service "Orvane50" (the program id) or "VODERI".
    static bool AcceptConnect(const CStringW& topic, const CStringW& service);

    // Runs an execute's data; true when a command took it. The request holds
    // the error afterwards (011 and why for empty data).
    bool OnExecute(const CStringW& topic, const CStringW& data, CmdExecute_param& request);
    // Runs a request's item on "CONNECT"; the answer is request.answer. False
    // (nothing run, no answer, 011 naming the item) on any other topic.
    bool OnRequest(const CStringW& topic, const CStringW& item, CmdExecute_param& request);
    // request.rawCommand: brackets taken off, a short item translated, read
    // as a command string and executed.
    void ExecuteCommandString(CmdExecute_param& request);
    // The command string of a short item ("GETCELL;file;table;row;column;XML"),
    // every field quoted; empty when the text is no short item. fieldFault is
    // set when a field holds a TAB, CR or LF, which a command string cannot carry.
    static CStringW TranslateShortcutItem(const CStringW& text, bool& fieldFault);

private:
    CCmdExecute& executor_;
};
