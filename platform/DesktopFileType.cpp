/*
 * Builds and writes the two files that register the program as the opener of its document type,
 * then runs the desktop's refresh tools. QuoteExecArgument, DesktopEntryText and MimePackageText
 * make the texts. The Write functions check their input, make sure the target folder is a real
 * folder and write through FileSettingsStore::WriteFileAtomically. UpdateDesktopDatabases runs
 * each tool in turn as a spawned child with a deadline, so none can hold the caller for long.
 */
#include "platform/DesktopFileType.h"

#include "platform/FileSettingsStore.h"
#include "platform/Folders.h"
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

namespace {

// Well-formed UTF-8 without control characters (C0, DEL, C1).
bool IsCleanUtf8(const std::string& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned c = p[i];
        if (c < 0x20 || c == 0x7f) return false;
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t length = 0;
        unsigned code = 0;
        // Only lead bytes 0xc2 to 0xf4 are taken: 0xc0 and 0xc1 could only start overlong two-byte
        // forms, and 0xf5 and up would pass U+10FFFF. The mask keeps the lead's payload bits.
        if (c >= 0xc2 && c <= 0xdf)
            length = 2, code = c & 0x1f;
        else if (c >= 0xe0 && c <= 0xef)
            length = 3, code = c & 0x0f;
        else if (c >= 0xf0 && c <= 0xf4)
            length = 4, code = c & 0x07;
        else
            return false;
        // A sequence cut off by the end of the text is rejected.
        if (i + length > n) return false;
        for (size_t k = 1; k < length; ++k) {
            if ((p[i + k] & 0xc0) != 0x80) return false;
            code = (code << 6) | (p[i + k] & 0x3f);
        }
        // This rejects overlong three- and four-byte forms, surrogates, code points past U+10FFFF
        // and the C1 controls U+0080 to U+009F, which only two-byte forms reach; e.g. bytes c2 85
        // decode to 0x85 and are refused.
        if ((length == 3 && (code < 0x800 || (code >= 0xd800 && code <= 0xdfff))) ||
            (length == 4 && (code < 0x10000 || code > 0x10ffff)) || (code >= 0x80 && code <= 0x9f))
            return false;
        i += length;
    }
    return true;
}

// Escapes the four characters that could end a double-quoted attribute or open markup; every other
// byte, UTF-8 included, passes unchanged.
std::string XmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The folder is made when missing; a file or a dangling link in its place
// fails here, so the write reports it instead of writing elsewhere.
bool WriteInto(const std::string& folder, const std::string& name, const std::string& bytes) {
    // The folder path is made with mode 0700. stat follows links, so a link to a real folder is
    // accepted, but anything else standing at that name is not.
    if (!Folders::MakeFolderPath(folder, 0700)) return false;
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    return FileSettingsStore::WriteFileAtomically(folder + "/" + name, bytes, 0644);
}

// Runs a tool with its input and output on /dev/null; one that has not
// ended within timeoutMs is killed, so a hanging tool never outlives the
// registration. A tool that cannot be started is skipped.
void RunTool(const std::vector<std::string>& argv, int timeoutMs) {
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return;
    // Standard input, output and error all go to /dev/null, so a tool never waits for input and
    // never writes into the program's terminal.
    for (int fd = 0; fd <= 2; ++fd)
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // In the child, SIGTERM, SIGINT and SIGPIPE go back to their default action and the signal
    // mask is emptied, so the tool does not inherit what the program set for them.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    // argv[0] is looked up along PATH.
    const int started = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // Nonzero means no child was made, so there is nothing to wait for.
    if (started != 0) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    // Polls every 5 ms without blocking. The child's end, or a wait error other than an interrupt,
    // ends the function.
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) return;
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Past the deadline the child is killed and then reaped with a blocking wait, so it does not
    // stay behind as a zombie.
    kill(pid, SIGKILL);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

// Example: /opt/a$b first becomes "/opt/a\$b", and the second pass doubles the backslash to
// "/opt/a\\$b". 50% becomes "50%%", because a single % would start a field code.
std::string DesktopFileType::QuoteExecArgument(const std::string& path) {
    if (path.empty() || !IsCleanUtf8(path)) return std::string();
    std::string quoted = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += '"';
    // The Exec key is a string value: its backslashes are escaped once more.
    std::string value;
    for (char c : quoted) {
        if (c == '\\') value += '\\';
        value += c;
    }
    return value;
}

std::string DesktopFileType::DesktopEntryText(const std::string& exePath) {
    const std::string exec = QuoteExecArgument(exePath);
    if (exec.empty()) return std::string();
    // The Exec line ends with %F, so the desktop appends the chosen files as separate arguments
    // after the quoted program. MimeType ties the entry to the type the package declares.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Orvane\n"
           "GenericName=Accounting\n"
           "Comment=Double-entry accounting, cash books and VAT\n"
           "Exec=" +
           exec +
           " %F\n"
           "Terminal=false\n"
           "Categories=Office;Finance;\n"
           "MimeType=" +
           std::string(kMimeType) + ";\n";
}

std::string DesktopFileType::MimePackageText(const std::string& glob) {
    // The glob is the only caller-supplied part; it is escaped because it sits inside a
    // double-quoted attribute.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\"" +
           std::string(kMimeType) +
           "\">\n"
           "    <comment>Orvane document</comment>\n"
           "    <glob pattern=\"" +
           XmlEscaped(glob) +
           "\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

bool DesktopFileType::WriteMimePackage(const std::string& dataHome, const std::string& glob) {
    // An empty or unclean glob writes nothing, so an earlier package stays as it was.
    if (dataHome.empty() || glob.empty() || !IsCleanUtf8(glob)) return false;
    return WriteInto(dataHome + "/mime/packages", kPackageName, MimePackageText(glob));
}

bool DesktopFileType::WriteDesktopEntry(const std::string& dataHome, const std::string& exePath) {
    const std::string text = DesktopEntryText(exePath);
    // An empty text means the path could not be quoted.
    if (dataHome.empty() || text.empty()) return false;
    return WriteInto(dataHome + "/applications", kEntryName, text);
}

void DesktopFileType::UpdateDesktopDatabases(const std::string& dataHome, int timeoutMs) {
    if (dataHome.empty()) return;
    // Each tool gets its own deadline, so the three together can take up to three times timeoutMs,
    // 30 seconds by default. A missing or failing tool does not stop the ones after it.
    RunTool({"update-mime-database", dataHome + "/mime"}, timeoutMs);
    RunTool({"update-desktop-database", dataHome + "/applications"}, timeoutMs);
    RunTool({"xdg-mime", "default", kEntryName, kMimeType}, timeoutMs);
}
