// Fuzz entry for the settings file: the bytes are a settings file. What is
// read is written and read again unchanged; and the file itself goes through
// the store (read, one value written, written back) in a private folder.

#include "FuzzSupport.h"
#include "LoaderFuzz.h"

#include "platform/FileSettingsStore.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

const std::u16string kRoot = u"Orvane\\Orvane\\5.0";

std::string& Folder() {
    static std::string folder = [] {
        char pattern[] = "/tmp/orv-fuzz-settings-XXXXXX";
        return std::string(mkdtemp(pattern) ? pattern : "");
    }();
    return folder;
}

void RemoveFiles() {
    for (const char* name : {"/5.0.ini", "/5.0.ini.damaged"})
        std::remove((Folder() + name).c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    SettingsStore::Tree tree;
    FileSettingsStore::Parse(bytes, tree);
    const std::string written = FileSettingsStore::Serialize(tree);
    SettingsStore::Tree again;
    fuzz::Check(FileSettingsStore::Parse(written, again), "what is written reads without a fault");
    fuzz::Check(again == tree, "what is written reads back as it was");

    if (Folder().empty()) return 0;
    RemoveFiles();
    const std::string path = Folder() + "/5.0.ini";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    {
        FileSettingsStore store(kRoot, path);
        SettingsKey key;
        if (store.OpenKey(kRoot + u"\\General", true, key)) key.WriteText(u"Fuzz", u"1");
        key.Close();
        fuzz::Check(store.Flush(), "the store writes its file");
    }
    RemoveFiles();
    return 0;
}
