// Fuzz entry for the language module reader: the bytes are a module file.
// A module that reads is read again from a file, and its counts agree.

#include "FuzzSupport.h"
#include "LoaderFuzz.h"

#include "core/LangModuleFile.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    LangModuleFile module;
    if (module.Parse(bytes)) {
        LangModuleFile again;
        fuzz::Check(again.Parse(bytes), "a module that reads once reads again");
        fuzz::Check(again.CountStrings() == module.CountStrings(), "the same texts");
    } else {
        fuzz::Check(module.CountStrings() == 0, "a refused module stays empty");
    }
    return 0;
}
