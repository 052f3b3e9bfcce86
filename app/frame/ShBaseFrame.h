#pragma once
// The program's main window: from top to bottom the menu bar, the toolbar,
// the MDI client, the info pane and the status bar. Its menus and keys come
// from the current language module and are rebuilt when the language
// changes; it keeps its placement in the program settings.
//
// Menus, toolbar buttons and keys run their commands along the command road
// (the active data window's links, the client, then the frame's table and
// the application's table); a menu asks each item's enabler when it opens,
// the toolbar on a short idle timer. One exists while the window runs
// (GetMainFrame).

#include "app/CommandsNotBuilt.h"
#include "core/CStringW.h"
#include "core/LangModuleFile.h"
#include "services/CommandState.h"
#include "services/CommandTable.h"

#include <QMainWindow>
#include <QRect>
#include <QTimer>
#include <map>
#include <vector>

class CommandRouter;
class GridDataWindow;
class InfoPaneWidget;
class InputLineWidget;
class OrvDataView;
class PositionTipWidget;
class QAction;
class QMenu;
class QMenuBar;
class QPushButton;
class QToolBar;
class ShBaseClient;
class StartPageService;
class StatusBarLocks;
class StatusBarProgress;
struct WindowRect;

class ShBaseFrame : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kMainAccelerators = 2501;
    static constexpr int kTableAccelerators = 2500;
    static constexpr int kCmdExit = 24310;
    static constexpr int kCmdNewVersion = 2258;
    static constexpr int kNewVersionText = 3906;
    static constexpr int kProductNameText = 3201;
    static constexpr int kMessagesCaption = 3200;
    // The Window menu is the popup holding "&Message window".
    static constexpr int kCmdMessageWindowItem = 2244;
    // Help > Index, also what F1 opens where no window has a topic of its own.
    static constexpr int kCmdHelpIndex = 2250;
    // A toolbar separator.
    static constexpr int kSeparator = 0;
    // The toolbar's buttons in order (kSeparator between groups).
    static const std::vector<int>& ToolbarCommands();

    // client: the MDI client, made the frame's central area (with the info
    // pane below it). appTable: the application's commands, the last link of
    // the road (not owned, may be null).
    ShBaseFrame(ShBaseClient& client, CommandTable* appTable);
    ~ShBaseFrame() override;

    ShBaseClient& GetClient() const { return client_; }
    CommandTable& GetCommandTable() { return commands_; }

    // The set-up of the window: keys, menu without a document, stored placement.
    void SetupWindow();
    // The bar without a document: menu 3050 and the Help popup.
    void RebuildFrameMenu();
    // The table window's bar for the view of window (GridDataWindow::BuildWindowMenu):
    // true when none was installed.
    bool BuildWindowMenu(GridDataWindow& window, OrvDataView& view);
    // Replaces the menu bar by one built from a menu tree; false for an empty tree.
    bool InstallMenuBar(const LangModuleFile::Menu& bar);
    // The menu tree the bar was built from.
    const LangModuleFile::Menu& GetMenuModel() const { return menuModel_; }
    // The menu of the bar's popup holding a command, searched depth first; null when none.
    QMenu* FindMenuHolding(int commandId) const;

    // The info pane: made on the first call, later resized to the lines of
    // the setting LinesInfoWin when that differs by more than one line.
    void SetupInfoPane();
    InfoPaneWidget* GetInfoPane() const { return infoPane_; }
    StatusBarProgress* GetProgress() const { return progress_; }
    // The status bar's lock indicators; null where the display gives no keyboard state.
    StatusBarLocks* GetLockIndicators() const { return locks_; }
    void ShowStatusText(const CStringW& text);

    // The road of a command: the client's chain, then the frame's and the
    // application's tables.
    void BuildCommandChain(CommandRouter& router);
    bool RunCommand(int commandId);
    CommandState QueryCommand(int commandId);
    // Asks the enablers of the toolbar's buttons now.
    void UpdateToolbar();
    // Asks the enablers of a menu's items (and rebuilds its recent files when
    // it holds Exit), as when it is about to be shown.
    void PrepareMenu(QMenu* menu);
    QToolBar* GetToolbar() const { return toolbar_; }
    // The input line between the toolbar and the data windows, and the tip
    // of the vertical scroll bars; both made with the toolbar.
    InputLineWidget* GetInputLine() const { return inputLine_; }
    PositionTipWidget* GetPositionTip() const { return positionTip_; }
    QAction* FindToolbarAction(int commandId) const;

    // Retitled after a change of language (not owned; may be null).
    void SetStartPage(StartPageService* startPage) { startPage_ = startPage; }
    // After a change of the program language.
    void RefreshAfterLanguageChange();
    // The title: the product name, with the active child's caption after it
    // ("Orvane - [books.qv2]") while one is active.
    QString Title() const;
    void UpdateTitle();

    // Placement: stores the frame's state in the settings (not the rectangle
    // while minimised); applies the stored rectangle when it fits the screen.
    void StorePlacement();
    void ApplyStoredPlacement();
    // The stored rectangle is used only when it has a width and lies left of
    // and above the screen's far edges.
    static bool IsStoredRectUsable(const WindowRect& stored, int screenWidth, int screenHeight);
    // A rectangle moved to fit in frame: centred on it along an axis where
    // the frame is larger and the rectangle sticks out beyond its far edge.
    static QRect FitRectInFrame(const QRect& rect, const QRect& frame);
    QRect FitRectInFrame(const QRect& rect) const { return FitRectInFrame(rect, frameGeometry()); }
    // The info pane's new height for lines of lineHeight in a client of
    // clientHeight; -1 when the current height is within one line of it.
    static int InfoPaneHeight(int lines, int lineHeight, int clientHeight, int currentHeight);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Files dropped on the window open, in the order of the drop.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void SetupToolbar();
    void SetupStatusBar();
    void LoadAccelerators();
    void EnableFrameAccelerators(bool enable);
    void RegisterCommands();
    QMenu* BuildMenu(const LangModuleFile::Menu& items, const QString& title, QWidget* parent);
    // Sets bar as the window's menu bar; the previous one is retired, not deleted.
    void ReplaceMenuBar(QMenuBar* bar);
    void FillMenu(QMenu* menu, const LangModuleFile::Menu& items);
    // The Window menu's list of the shown children, numbered, the active one
    // checked; choosing one brings it forward.
    void FillWindowList(QMenu* menu);
    // The popup tree of menu within the model; null when none.
    LangModuleFile::Menu* ModelOf(QMenu* menu);
    CStringW CommandText(int commandId) const;
    // The toolbar's texts and tooltips (what assistive tools read) as the
    // bar shown words each command.
    void RefreshToolbarTexts();
    bool ActiveLogicIsAccounting() const;

    ShBaseClient& client_;
    CommandTable* appTable_;
    CommandTable commands_;
    // Greys what is not built: on the road of other files, and of accounting files.
    CommandsNotBuilt notBuilt_{false};
    CommandsNotBuilt notBuiltAccounting_{true};
    LangModuleFile::Menu menuModel_;
    // Each popup of the bar and the path of indexes to its tree in the model.
    std::map<QMenu*, std::vector<size_t>> menuPaths_;
    QToolBar* toolbar_ = nullptr;
    QPushButton* newVersionButton_ = nullptr;
    std::vector<QAction*> accelerators_;
    InfoPaneWidget* infoPane_ = nullptr;
    InputLineWidget* inputLine_ = nullptr;
    PositionTipWidget* positionTip_ = nullptr;
    StatusBarProgress* progress_ = nullptr;
    StatusBarLocks* locks_ = nullptr;
    StartPageService* startPage_ = nullptr;
    QTimer idle_;
};

// The main frame while it exists; null before and after.
ShBaseFrame* GetMainFrame();
