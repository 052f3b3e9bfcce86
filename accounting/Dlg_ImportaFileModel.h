#pragma once
// The "Import to accounting" dialog (5070) without its window. The radio
// buttons choose the kind, the list the format (built for the kind and the
// file); the file controls show only for a format read from a file, the
// encoding box only for one that may be UTF-8, the clipboard box only for one
// that may come from it. Each format remembers its file name and boxes in
// the choice's parameter rows ("IMPORTACONTA", "TIPO" + code).

#include "accounting/ImportFileChoice.h"
#include "core/ListaContCampo.h"

class ContBase;

class Dlg_ImportaFileModel {
public:
    static constexpr int kDialogId = 5070;
    static constexpr int kHelpTopic = 2300;
    static constexpr int kControlList = 20;
    static constexpr int kControlBrowse = 22;
    static constexpr int kControlFileName = 23;
    static constexpr int kControlFileLabel = 24;
    static constexpr int kControlRates = 25;
    static constexpr int kControlCategories = 26;
    static constexpr int kControlAccounts = 27;
    static constexpr int kControlTransactions = 28;
    static constexpr int kControlUtf8 = 30;
    static constexpr int kControlClipboard = 31;
    // Keys of a format row.
    static constexpr int kRowCode = 1;
    static constexpr int kRowName = 3;
    static constexpr int kRowSort = 4;
    static constexpr int kRowFilter = 7;
    static constexpr int kRowNeedsFile = 8;
    static constexpr int kRowUtf8 = 9;
    static constexpr int kRowClipboard = 10;
    static constexpr int kRowFilterDefinition = 11;
    static constexpr const char16_t* kSettingsKey1 = u"IMPORTACONTA";

    Dlg_ImportaFileModel(ContBase& owner, const ImportFileChoice& choice);

    // The radios shown and the list for the choice's kind.
    void Setup();
    bool IsKindShown(int kind) const;
    // A radio clicked: the kind's list, first format selected.
    void SetKind(int kind);
    int GetKind() const { return choice_.kind; }

    const ListaContCampo& GetFormatRows() const { return rows_; }
    int GetSelection() const { return selection_; }
    // The list's selection changed (-1: none): flags and stored settings.
    void Select(int index);

    bool AreFileControlsShown() const { return needsFile_; }
    bool IsUtf8Shown() const { return mayUtf8_; }
    bool IsClipboardShown() const { return mayClipboard_; }
    // The file name, Browse and the encoding box, while the clipboard is off.
    bool AreFileControlsEnabled() const { return !choice_.fromClipboard; }

    const CStringW& GetFileName() const { return choice_.fileName; }
    bool GetUtf8() const { return choice_.utf8; }
    bool GetFromClipboard() const { return choice_.fromClipboard; }

    // The controls into the choice and the format's settings; true when
    // there is something to read (the clipboard or a file name).
    bool StoreControls(const CStringW& fileName, bool utf8, bool fromClipboard);
    // The clipboard box clicked: stored, then the selection shown again.
    void ClickClipboard(const CStringW& fileName, bool utf8, bool fromClipboard);
    // An existing file chosen through the prompt service; true when chosen.
    bool Browse(const CStringW& fileName, bool utf8, bool fromClipboard);
    // OK: false (the dialog stays open) without file and clipboard.
    bool Ok(const CStringW& fileName, bool utf8, bool fromClipboard);

    const ImportFileChoice& GetChoice() const { return choice_; }
    // "TIPO" followed by the format code.
    static CStringW SettingsKey2(int formatCode);
    // The same; an outside filter's key ends with its definition file's name.
    static CStringW SettingsKey2(int formatCode, const CStringW& definitionPath);

private:
    void FillList();
    void AddFormat(int code, int nameText, int filterText, bool utf8, bool clipboard);

    ContBase& owner_;
    ImportFileChoice choice_;
    ListaContCampo rows_;
    int selection_ = -1;
    CStringW filter_;
    bool needsFile_ = false;
    bool mayUtf8_ = false;
    bool mayClipboard_ = false;
};
