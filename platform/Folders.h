#pragma once
// The user's and the program's folders on this desktop: the documents folder
// of the XDG user directories, the per-user data, config and cache folders of
// the XDG base directories, the folder of the running executable and a private
// temporary folder. Paths are UTF-8 byte strings without a trailing '/' (except
// "/" itself); an empty string means the folder could not be found or made.

#include <string>

namespace Folders {

// $HOME when it is an absolute path, else the home folder of the user's account.
std::string HomeFolder();
// XDG_DOCUMENTS_DIR of the user-dirs.dirs file in the config folder, else the
// home folder. The folder is not checked for existence.
std::string DocumentsFolder();
// $XDG_DATA_HOME, else ~/.local/share (a relative value is ignored, as XDG asks).
std::string DataFolder();
// $XDG_CONFIG_HOME, else ~/.config.
std::string ConfigFolder();
// $XDG_CACHE_HOME, else ~/.cache.
std::string CacheFolder();
// The running executable's absolute path (/proc/self/exe), whatever name it
// was started by; empty when it cannot be read.
std::string ExecutablePath();
// The folder of the running executable.
std::string ProgramFolder();
// The machine-wide config folder: the first absolute entry of
// $XDG_CONFIG_DIRS, else /etc/xdg.
std::string MachineConfigFolder();

// A folder of the program's own for temporary files, readable by the user
// alone: $XDG_RUNTIME_DIR/name when the runtime folder is usable, else
// <temporary folder>/name-<uid>. Created with mode 0700 when missing; an
// existing folder is used only when it is a real folder (not a link) owned by
// this user with mode 0700, so that nobody else can plant or read files there.
std::string ProgramTempFolder(const std::string& name);

// Creates path and every missing folder above it with the given mode; true
// when the folder exists afterwards.
bool MakeFolderPath(const std::string& path, unsigned mode);

} // namespace Folders
