#pragma once
// The per-user options of the program and a few remembered facts (folders,
// window placement, recent files, version and date stamps), kept in the
// settings store under the base key: "General" holds the single values,
// "RecentFileList" and "Autobackup" the two recent-file lists as "File1"
// (newest) to "File10".
//
// Only values that differ from a freshly built default object are written, so
// that a later change of a default reaches every user who never changed the
// value. Saving replaces the three sub-keys in one commit of the store: the
// old values are never gone without the new ones in their place.
//
// The stored fields carry the names of their stored values.

#include "core/CStringW.h"
#include "core/ListaContCampo.h"

#include <functional>

struct WindowRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const WindowRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

class ProgramSettings {
public:
    static constexpr int kMaxRecentEntries = 10;
    // SettingsKeyPath kinds.
    static constexpr int kKeyBase = 0;
    static constexpr int kKeyGeneral = 1;
    static constexpr int kKeyAutobackup = 2;
    static constexpr int kKeyRecentFileList = 3;

    // Every field at its default; the font choice asks the installed font source.
    ProgramSettings();
    ProgramSettings(const ProgramSettings& other) = default;
    ProgramSettings& operator=(const ProgramSettings& other) = default;

    // Copies every field, the recent-file lists and the base key included.
    void Assign(const ProgramSettings& other) { *this = other; }

    // The settings' path in the store (product constant 5 for the program);
    // empty makes loading and saving do nothing.
    void SetBaseKey(const CStringW& baseKey) { baseKey_ = baseKey; }
    const CStringW& GetBaseKey() const { return baseKey_; }
    // kKeyBase: the base key; the others the sub-key's name, with relative
    // false joined to the base key. Empty for any other kind.
    CStringW SettingsKeyPath(int kind, bool relative) const;

    // Reads the installed settings store into the object; missing, unreadable
    // or out-of-range values leave their fields unchanged. A store that exists
    // but cannot be read is reported once in the message window (text 9540).
    void LoadSettings();
    // Writes the object to the installed settings store; true when the store
    // took the whole new state.
    bool Save() const;

    // Makes the program the opener of its documents for this user (the
    // desktop entry and the document type by the glob of text 3423, see
    // DesktopFileType), then records ExePath, AppPath and Version in the
    // machine-wide settings file, which fails silently without the right to
    // write there. When the file-type entries cannot be written and
    // showMessage is set, message 3140 goes once to the installed message box
    // (none before the window's client exists); the later steps are still
    // tried and nothing is undone. True when the file-type entries were
    // written.
    bool RegisterFileType(bool showMessage) const;
    // The OK message box of RegisterFileType; empty removes it.
    using MessageBox = std::function<void(const CStringW& text)>;
    static void SetFileTypeMessageBox(MessageBox box);

    bool IsWithinSmartFillLimit(int rowCount) const;
    // The extension lower-cased, one leading '.' removed, is one of the words of SecureFileExt.
    bool IsSecureFileExtension(const CStringW& extension) const;
    // A file-dialog filter of the secure extensions (text 3440).
    CStringW BuildSecureFileFilter() const;

    // Recent-file lists: 0 recent files, 1 documents with automatic backup
    // copies. Paths are compared exactly (file names on this system are
    // case-sensitive). Other list numbers are ignored.
    CStringW GetRecentEntry(int list, int index) const; // index 1 = newest
    int GetRecentCount(int list) const;
    void AddRecentEntry(int list, const CStringW& path);
    void RemoveRecentEntry(int list, const CStringW& path);

    // The MainWindow text: "1" when maximised, else empty, then left, top,
    // right and bottom, each empty when 0, joined by ','.
    static CStringW FormatMainWindow(bool maximised, const WindowRect& rect);
    // Field by field; a missing, empty or non-numeric field gives 0.
    static void ParseMainWindow(const CStringW& text, bool& maximised, WindowRect& rect);

    // A new installation stamp: the clock's time as 100-nanosecond steps since
    // 1601 in 8 bytes (low byte first) and two zero bytes, in Base32.
    static CStringW MakeWorkplaceStamp();

    // Stored in "General".
    CStringW ProgramVersionStarted;
    CStringW FontName;
    CStringW LastDirectory;
    CStringW DateLastRun;
    CStringW CountryExamples;
    int DecimalAmount = 2;
    int DecimalAmountCurrency = 2;
    int Round05Up = 1;
    int LangIDProgram = 0;
    int LangIDNewFile = 0;
    int CountryIDNewFile = 0;
    bool NewFilesWithAddressInTabAccounts = false;
    bool NewFilesWithCostCenters = true;
    bool NewFilesWithCurrency2 = false;
    int MaxUndo = 20;
    bool CreateBackup = true;
    bool SaveAutomatically = false;
    int SaveInterval = 0;
    int Zoom = 100;
    int LinesInfoWin = 6;
    bool SumSelection = true;
    int LimitSmartFill = 0;
    bool PrintAllBW = false;
    bool RecentUsedFileList = true;
    CStringW SecureFileExt;
    CStringW DirAtStart;
    bool CaretAlwaysOn = false;
    CStringW LastNotifiedAppVersion;
    bool CheckForProgramUpdate = true;
    bool DownloadNews = true;
    bool AllowThirdPartiesExternalTools = false;
    CStringW Workplace;
    CStringW DateLastChannelsUpdate;
    // The portal's "host" or "host:port"; empty: the portal is never contacted.
    CStringW PortalHost;
    // Both stored in the one value MainWindow.
    bool mainWindowMaximised = false;
    WindowRect mainWindowRect;

    // Not stored.
    CStringW currentFolder;
    CStringW guiFontName;
    int guiFontSize = 9;
    int guiFontPitchAndFamily = 0;
    int guiFontCharSet = 0;

private:
    ListaContCampo* RecentList(int list);
    const ListaContCampo* RecentList(int list) const;

    ListaContCampo recent_[2];
    CStringW baseKey_;
    bool unreadableReported_ = false;
};
