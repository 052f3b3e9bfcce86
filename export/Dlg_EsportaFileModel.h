#pragma once
// "Export accounting" (dialog 5075) without its window: the export kind (one
// radio per kind), the formats of the kind, the output file and the UTF-8
// box, with the file name and the UTF-8 choice remembered per format in the
// document's parameter table. The form shows this state and hands the user's
// clicks to it; the command reads the choice after OK.
//
// Only the transactions kind has a format (104, tab-separated text), so the
// other kinds' radios stay hidden and no kind offers an empty list.

#include "core/CStringW.h"
#include "core/ListaContCampo.h"

class ContBase;
class OrvCartella;

class Dlg_EsportaFileModel {
public:
    static constexpr int kDialogId = 5075;
    static constexpr int kHelpTopic = 2304;

    // Controls of dialog 5075.
    static constexpr int kControlFormats = 20;
    static constexpr int kControlBrowse = 21;
    static constexpr int kControlFileName = 22;
    static constexpr int kLabelFileName = 23;
    static constexpr int kRadioAccounts = 24;
    static constexpr int kRadioTransactions = 25;
    static constexpr int kRadioCategories = 26;
    static constexpr int kRadioAccounting = 27;
    static constexpr int kControlUtf8 = 28;

    // Export kinds.
    static constexpr int kKindAccounts = 0;
    static constexpr int kKindTransactions = 1;
    static constexpr int kKindAccounting = 3;
    static constexpr int kKindCategories = 4;

    // The transactions as tab-separated text.
    static constexpr int kFormatTransactionsText = 104;

    // Keys of a format row.
    static constexpr int kKeyCode = 1;
    static constexpr int kKeyName = 3;
    static constexpr int kKeySort = 4;
    static constexpr int kKeyFilter = 7;
    static constexpr int kKeyNeedsFileName = 8;
    static constexpr int kKeyOffersUtf8 = 9;

    // "Transactions (text file *.txt)", the name of format 104.
    static constexpr int kTransactionsTextName = 9790;
    // "Text (*.txt)|*.txt|All files (*.*)|*.*|" and "All files (*.*)|*.*|".
    static constexpr int kFilterText = 3429;
    static constexpr int kFilterAllFiles = 3427;

    // The settings of format n: section, "TIPO" + n, then the two names.
    static constexpr const char16_t* kSettingsKey = u"ESPORTACONTA";
    static constexpr const char16_t* kFormatKeyPrefix = u"TIPO";
    static constexpr const char16_t* kFileNameKey = u"FILENAME";
    static constexpr const char16_t* kUtf8Key = u"UTF8";

    // The buttons that end the dialog.
    static constexpr int kIdOk = 1;
    static constexpr int kIdCancel = 2;

    explicit Dlg_EsportaFileModel(ContBase* accounting);

    // Set-up: the radios of the kinds without formats hidden, the list filled
    // for the current kind with its first format selected.
    void SetupWindow();
    // Asks the dialog (set up first) through the prompt service: kIdOk when it
    // was closed with OK, else kIdCancel.
    int Execute();

    // A click on the radio of a kind: that kind, its formats, the first selected.
    void ChooseKind(int radio);
    int GetKind() const { return kind_; }
    bool IsRadioShown(int radio) const;
    bool IsRadioChecked(int radio) const { return radio == RadioOfKind(kind_); }

    // The list: its entries are the formats' names (an empty one is a blank).
    int GetFormatCount() const { return formats_.GetCount(); }
    CStringW GetFormatEntryText(int index) const;
    // -1: none.
    int GetSelectedFormat() const { return selected_; }
    // A selection change: the controls shown for the format, the edit and the
    // box filled from the format's settings.
    void SelectFormat(int index);
    // Label 23, button 21 and edit 22 together.
    bool IsFileNameShown() const { return fileNameShown_; }
    bool IsUtf8Shown() const { return utf8Shown_; }

    // The edit and the box as the user leaves them.
    const CStringW& GetFileName() const { return fileName_; }
    void SetFileName(const CStringW& name) { fileName_ = name; }
    bool GetUtf8() const { return utf8_; }
    void SetUtf8(bool on) { utf8_ = on; }

    // The file chooser (save) started on the edit's file in the document's
    // folder; a choice goes into the edit, relative to that folder when it
    // lies in it. False on Cancel.
    bool Browse();
    // The format code and filter of the selected row (0 and empty without
    // one); answers whether a file name is given.
    bool ReadControls();
    // OK: without a file name nothing happens and the dialog stays open
    // (false). Otherwise the name and the box are stored for the format and
    // the dialog closes with OK (true).
    bool CmOk();
    bool IsClosedWithOk() const { return closedWithOk_; }

    // The choice after ReadControls.
    int GetFormatCode() const { return formatCode_; }
    const CStringW& GetFilter() const { return filter_; }

    // The stored name and box of a format; empty and false when absent.
    static CStringW GetStoredFileName(const OrvCartella& document, int formatCode);
    static bool GetStoredUtf8(const OrvCartella& document, int formatCode);

private:
    static int RadioOfKind(int kind);
    static CStringW FormatKey(int formatCode);
    void BuildFormatRows();
    OrvCartella* GetDocument() const;

    ContBase* accounting_;
    int kind_ = kKindTransactions;
    ListaContCampo formats_;
    int selected_ = -1;
    bool fileNameShown_ = false;
    bool utf8Shown_ = false;
    CStringW fileName_;
    bool utf8_ = false;
    int formatCode_ = 0;
    CStringW filter_;
    bool closedWithOk_ = false;
};
