// Fuzz entry for the command request: the bytes are a command string, and
// the same bytes split at zero bytes are a command line.

#include "FuzzSupport.h"
#include "LoaderFuzz.h"

#include "services/CmdExecute_param.h"
#include "core/ContCampo.h"
#include "core/Utf8.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CmdExecute_param fromString;
    fromString.ReadCommandString(Utf8ToText(bytes));
    CStringW cmd;
    fromString.values.GetValue(CStringW(u"cmd"), cmd);
    fuzz::Check(cmd == fromString.cmd, "the command is the last cmd pair");

    ContCampo arguments;
    arguments.SetText(1, CStringW(u"orvane"));
    int key = 2;
    for (size_t start = 0; start <= bytes.size() && ContCampo::IsValidFieldKey(key);) {
        size_t end = bytes.find('\0', start);
        if (end == std::string_view::npos) end = bytes.size();
        arguments.AppendNewKey(key++, Utf8ToText(bytes.substr(start, end - start)));
        start = end + 1;
    }
    CmdExecute_param fromLine;
    fromLine.ReadCommandLine(arguments);
    // Every name is held once.
    const std::vector<CStringW> names = fromLine.values.names.ValuesByKey();
    for (size_t k = 1; k < names.size(); ++k)
        if (names[k].HasText())
            fuzz::Check(fromLine.values.names.FindKeyByValue(names[k]) == int(k), "names are unique");
    return 0;
}
