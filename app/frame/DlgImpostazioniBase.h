#pragma once
// Program options (dialog 4055) on a working copy of the settings: the
// creator takes `settings` back after OK. Out-of-range numbers keep the
// dialog open without a message. The Associate button registers the
// document extension with the desktop for the user at once.

#include "app/frame/OrvDialogWindow.h"
#include "core/ListaContCampo.h"
#include "services/ProgramSettings.h"

#include <functional>

class QCheckBox;
class QPushButton;
class TLComboBox;
class TLEdit;

class DlgImpostazioniBase : public OrvDialogWindow {
    Q_OBJECT
public:
    static constexpr int kDialogId = 4055;
    static constexpr int kHelpTopic = 2210;
    static constexpr int kControlLanguage = 20;
    static constexpr int kControlUndo = 21;
    static constexpr int kControlFont = 22;
    static constexpr int kControlBackup = 24;
    static constexpr int kControlAutosave = 25;
    static constexpr int kControlInterval = 26;
    static constexpr int kControlZoom = 27;
    static constexpr int kControlSumSelection = 28;
    static constexpr int kControlInfoLines = 29;
    static constexpr int kControlSmartFill = 31;
    static constexpr int kControlRecentFiles = 32;
    static constexpr int kControlFolder = 33;
    static constexpr int kControlBrowse = 34;
    static constexpr int kControlAssociate = 35;
    static constexpr int kControlSecureExtensions = 36;
    static constexpr int kControlCaret = 37;
    static constexpr int kControlUpdates = 38;
    static constexpr int kControlNews = 39;

    DlgImpostazioniBase(QWidget* parent, const ProgramSettings& source);

    // The working copy; what OK read when the result is OK.
    ProgramSettings settings;

    // Chooses a folder starting at the given one; the window system's folder
    // dialog unless a test sets another.
    void SetFolderChooser(std::function<bool(CStringW&)> chooser) { chooseFolder_ = std::move(chooser); }

    // Lower case, every dot a blank, runs of blanks made one.
    static CStringW NormaliseExtensions(const CStringW& text);

protected:
    void SetupWindow() override;

private:
    void ToggleAutosave();
    void Browse();
    void Finish();

    std::function<bool(CStringW&)> chooseFolder_;
    ListaContCampo languages_;
    TLComboBox* language_;
    TLComboBox* font_;
    TLEdit* zoom_;
    TLEdit* infoLines_;
    TLEdit* smartFill_;
    TLEdit* undo_;
    QCheckBox* autosave_;
    TLEdit* interval_;
    QCheckBox* backup_;
    TLEdit* folder_;
    QCheckBox* sumSelection_;
    QCheckBox* recentFiles_;
    QCheckBox* caret_;
    QCheckBox* updates_;
    QCheckBox* news_;
    TLEdit* secure_;
    QPushButton* associate_;
};
