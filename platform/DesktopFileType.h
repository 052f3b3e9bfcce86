#pragma once
// The program as the opener of its documents on this user's desktop: a
// shared-mime-info package that names the document type by its glob, and a
// desktop entry that starts the program with the files, both written into the
// user's data folder under the same names as the installed ones, so that the
// user's entries take their place. The desktop's own tools then refresh their
// caches and make the entry the type's default handler; they run as argument
// vectors with a time-out, and a tool that is missing is skipped.

#include <string>

class DesktopFileType {
public:
    static constexpr char kMimeType[] = "application/x-orvane-document";
    static constexpr char kEntryName[] = "orvane.desktop";
    static constexpr char kPackageName[] = "orvane-mime.xml";
    // How long one tool may take before the registration goes on without it.
    static constexpr int kToolTimeoutMs = 10000;

    // path as one argument of a desktop entry's Exec value: in double quotes,
    // with '"', '`', '$' and '\' escaped by '\', '%' doubled, then the value's
    // own escaping of '\'. Empty when the path is empty, not UTF-8 or holds a
    // control character, which no Exec line can carry.
    static std::string QuoteExecArgument(const std::string& path);
    // The entry's text for the program at exePath; empty when the path
    // cannot be quoted.
    static std::string DesktopEntryText(const std::string& exePath);
    // The package's text for glob (e.g. "*.qv2"), XML-escaped.
    static std::string MimePackageText(const std::string& glob);

    // Each writes its file into dataHome (made when missing) through a
    // temporary file and a rename; false when it could not be written.
    static bool WriteMimePackage(const std::string& dataHome, const std::string& glob);
    static bool WriteDesktopEntry(const std::string& dataHome, const std::string& exePath);
    // update-mime-database, update-desktop-database, then the entry made the
    // type's default as "xdg-mime default" sets it. Failures are not reported:
    // the files are in place and the desktop reads them at its next refresh.
    static void UpdateDesktopDatabases(const std::string& dataHome, int timeoutMs = kToolTimeoutMs);
};
