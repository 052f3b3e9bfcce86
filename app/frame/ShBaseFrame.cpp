/*
 * The program's main window: the MDI client sits in a central layout between an input line above
 * and an info pane below, under a toolbar and over a status bar. Every menu item, toolbar button
 * and accelerator runs its command through a road of command tables that is built anew on each
 * call, so it always follows the active child. Menus come from the language module's menu model,
 * and each QMenu records in menuPaths_ the index path of its popup within menuModel_, so that
 * PrepareMenu can find its items when it opens. A 250 ms timer asks the same road which toolbar
 * buttons are enabled. SetupWindow loads the accelerators, installs the frame's menu and restores
 * the stored placement; closing stores the placement before the client asks each document.
 */
#include "app/frame/ShBaseFrame.h"

#include "accounting/ContBase.h"

#include "app/Pr2App.h"
#include "app/frame/AcceleratorKeys.h"
#include "app/frame/DeferredDeletion.h"
#include "app/frame/InfoPaneWidget.h"
#include "app/frame/InputLineWidget.h"
#include "app/frame/PositionTipWidget.h"
#include "app/frame/Pr2MDIChild.h"
#include "app/frame/QtDataWindow.h"
#include "app/frame/QtText.h"
#include "app/frame/ShBaseClient.h"
#include "app/frame/StatusBarLocks.h"
#include "app/frame/StatusBarProgress.h"
#include "core/LangString.h"
#include "core/LocaleInfo.h"
#include "core/ProductConstants.h"
#include "document/DocumentHost.h"
#include "document/DocumentList.h"
#include "document/OrvCartella.h"
#include "grid/DrawingSet.h"
#include "grid/FontCache.h"
#include "grid/GridWindowList.h"
#include "grid/ODTView.h"
#include "grid/WindowMenuBuilder.h"
#include "platform/Canvas.h"
#include "platform/qt/DialogOwner.h"
#include "services/CaretManager.h"
#include "services/CommandRouter.h"
#include "services/ProgramSettings.h"
#include "services/ProgressIndicator.h"
#include "services/StartPageService.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// The frame while it exists: set by the constructor and cleared by the destructor only if it still
// points at that frame.
ShBaseFrame* g_frame = nullptr;

using Menu = LangModuleFile::Menu;
using MenuItem = LangModuleFile::MenuItem;

// Interval of the idle timer that asks the road again for each toolbar command.
constexpr int kIdleMs = 250;
// Marks the Window menu's items for the open windows, made anew each time it opens.
constexpr const char* kWindowListProperty = "orvWindowListItem";
// Fixed size of the new-version button in the toolbar, in pixels.
constexpr int kNewVersionWidth = 110;
constexpr int kNewVersionHeight = 24;

// Returns 0 for actions that carry no data, such as the toolbar's separators, so callers can skip
// them by testing command <= 0.
int CommandOf(const QAction* action) {
    const QVariant data = action->data();
    return data.isValid() ? data.toInt() : 0;
}

// Searches depth-first through popups and returns the first command item with that id, or null.
// For example, a bar [File[New 2141]] searched for 2141 enters File and returns New.
const MenuItem* FindItem(const Menu& menu, int command) {
    for (const MenuItem& item : menu) {
        if (item.kind == MenuItem::Kind::Command && item.command == command) return &item;
        if (item.kind == MenuItem::Kind::Popup)
            if (const MenuItem* inner = FindItem(item.items, command)) return inner;
    }
    return nullptr;
}

// Looks at the menu's own level only: a command inside a nested popup does not count, so a submenu
// holding Exit does not make its parent count as Exit's menu.
bool HoldsCommand(const Menu& menu, int command) {
    return std::any_of(menu.begin(), menu.end(), [command](const MenuItem& item) {
        return item.kind == MenuItem::Kind::Command && item.command == command;
    });
}

// The language module carries no button pictures: the desktop theme's icon
// of the command's kind, else a picture of the style, else none (the button
// then shows its text).
QIcon ToolbarIcon(QStyle* style, int command) {
    struct Picture {
        int command;
        const char* themeName;
        int standard; // a QStyle::StandardPixmap, -1: none
    };
    static constexpr Picture kPictures[] = {
        {2141, "document-new", QStyle::SP_FileIcon},
        {2142, "document-open", QStyle::SP_DialogOpenButton},
        {2145, "document-save", QStyle::SP_DialogSaveButton},
        {2228, "document-properties", -1},
        {24337, "document-print", -1},
        {2158, "document-print-preview", -1},
        {2159, "document-page-setup", -1},
        {2172, "edit-cut", -1},
        {2174, "edit-copy", -1},
        {2149, "edit-paste", -1},
        {2169, "edit-undo", QStyle::SP_ArrowBack},
        {2170, "edit-redo", QStyle::SP_ArrowForward},
        {2217, "format-text-bold", -1},
        {2260, "view-refresh", QStyle::SP_BrowserReload},
        {2190, "edit-find", QStyle::SP_FileDialogContentsView},
        {2244, "dialog-information", QStyle::SP_MessageBoxInformation},
        {2247, "go-next", QStyle::SP_ArrowRight},
        {2248, "go-previous", QStyle::SP_ArrowLeft},
    };
    // The first entry for the command wins. The theme's icon is used when the desktop has one,
    // else the style's picture, else an empty icon. Commands without an entry get an empty icon
    // too.
    for (const Picture& picture : kPictures) {
        if (picture.command != command) continue;
        const QIcon fallback =
            picture.standard >= 0 ? style->standardIcon(QStyle::StandardPixmap(picture.standard)) : QIcon();
        return QIcon::fromTheme(QString::fromLatin1(picture.themeName), fallback);
    }
    return QIcon();
}

// Null while there is no document list, so each caller falls back to its own default.
ProgramSettings* Settings() {
    DocumentList* documents = GetDocumentList();
    return documents ? documents->GetProgramSettings() : nullptr;
}

} // namespace

ShBaseFrame* GetMainFrame() {
    return g_frame;
}

// The toolbar's buttons in order, with kSeparator marking a gap between groups. The list is built
// once, on the first call.
const std::vector<int>& ShBaseFrame::ToolbarCommands() {
    static const std::vector<int> kCommands = {
        2141, 2142,       2145, 2228, kSeparator, 24337, 2158, 2159, kSeparator, 2172,       2174,
        2149, kSeparator, 2169, 2170, kSeparator, 2551,  2178, 2217, 2200,       kSeparator, 2260,
        2261, kSeparator, 2190, 2191, kSeparator, 2244,  2247, 2248, kSeparator, 2205,
    };
    return kCommands;
}

ShBaseFrame::ShBaseFrame(ShBaseClient& client, CommandTable* appTable)
    : client_(client), appTable_(appTable) {
    // Registered before any setup, so GetMainFrame returns this frame from here on.
    g_frame = this;
    DialogOwner::SetMainWindow(this);
    setObjectName(QStringLiteral("mainFrame"));
    setWindowTitle(QtText::ToQString(GetProductName()));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The client takes all spare height (stretch 1). SetupToolbar later inserts the input line at
    // index 0, above it, and SetupInfoPane appends the info pane below it.
    layout->addWidget(&client_, 1);
    setCentralWidget(central);

    setAcceptDrops(true);
    RegisterCommands();
    SetupToolbar();
    SetupStatusBar();
    SetupInfoPane();
    // Any change of the active child retitles the window.
    connect(&client_, &QMdiArea::subWindowActivated, this, [this] { UpdateTitle(); });
    // Every 250 ms, UpdateToolbar asks the road for each toolbar command, so buttons follow the
    // active window without explicit notifications.
    idle_.setInterval(kIdleMs);
    connect(&idle_, &QTimer::timeout, this, &ShBaseFrame::UpdateToolbar);
    idle_.start();
}

ShBaseFrame::~ShBaseFrame() {
    // The client goes with this window's widgets, after this part of it.
    disconnect(&client_, nullptr, this, nullptr);
    idle_.stop();
    // The indicator's display is the widget made in SetupStatusBar, a child of this window, so it
    // is detached before that widget goes.
    if (ProgressIndicator* progress = GetProgressIndicator()) progress->SetDisplay(nullptr);
    if (g_frame == this) {
        g_frame = nullptr;
        DialogOwner::SetMainWindow(nullptr);
    }
}

void ShBaseFrame::RegisterCommands() {
    // Exit only closes the window; closeEvent then stores the placement and lets the client ask
    // each document.
    commands_.SetHandler(kCmdExit, [this] { close(); });
}

// LoadAccelerators comes first because RebuildFrameMenu switches on the accelerators_ it has just
// made.
void ShBaseFrame::SetupWindow() {
    LoadAccelerators();
    RebuildFrameMenu();
    ApplyStoredPlacement();
}

void ShBaseFrame::SetupToolbar() {
    toolbar_ = addToolBar(QString());
    toolbar_->setObjectName(QStringLiteral("toolbar"));
    toolbar_->setMovable(false);
    toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const int command : ToolbarCommands()) {
        if (command == kSeparator) {
            toolbar_->addSeparator();
            continue;
        }
        // Added with no text; RefreshToolbarTexts gives each button its text and tooltip from the
        // menu model.
        auto* action = toolbar_->addAction(ToolbarIcon(style(), command), QString());
        action->setData(command);
        action->setEnabled(false);
        connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    }
    // The new-version button is a widget in the toolbar. Its action carries kCmdNewVersion so that
    // UpdateToolbar enables it, but RefreshToolbarTexts skips it because it keeps its own language
    // string.
    newVersionButton_ = new QPushButton(QtText::ToQString(LoadLangString(kNewVersionText)), toolbar_);
    newVersionButton_->setFixedSize(kNewVersionWidth, kNewVersionHeight);
    QAction* button = toolbar_->addWidget(newVersionButton_);
    button->setData(kCmdNewVersion);
    button->setEnabled(false);
    connect(newVersionButton_, &QPushButton::clicked, this, [this] { RunCommand(kCmdNewVersion); });
    RefreshToolbarTexts();

    // Inserted at index 0 of the central layout, above the client.
    inputLine_ = new InputLineWidget(centralWidget());
    inputLine_->setFixedHeight(inputLine_->sizeHint().height());
    static_cast<QVBoxLayout*>(centralWidget()->layout())->insertWidget(0, inputLine_);
    positionTip_ = new PositionTipWidget(this);
    positionTip_->hide();
}

void ShBaseFrame::SetupStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    // The status bar's progress widget becomes the display of the global progress indicator, when
    // one exists.
    progress_ = new StatusBarProgress(bar);
    if (ProgressIndicator* progress = GetProgressIndicator()) progress->SetDisplay(progress_);
    // Caps, Num and Scroll Lock where the display tells them; the editor
    // always inserts, so no overtype indicator.
    locks_ = StatusBarLocks::Create(bar);
}

void ShBaseFrame::SetupInfoPane() {
    // The first call creates the pane with the stored line count (6 without settings). Later
    // calls, from resizeEvent, change its height only when InfoPaneHeight returns a new one.
    const ProgramSettings* settings = Settings();
    const int lines = settings ? settings->LinesInfoWin : 6;
    if (!infoPane_) {
        infoPane_ = new InfoPaneWidget(lines, centralWidget());
        infoPane_->setObjectName(QStringLiteral("infoPane"));
        centralWidget()->layout()->addWidget(infoPane_);
        infoPane_->setFixedHeight(infoPane_->sizeHint().height());
        return;
    }
    const int lineHeight = infoPane_->Pane().GetLineHeight();
    // A line height of 0 or less leaves the pane's height as it is.
    if (lineHeight <= 0) return;
    const int height = InfoPaneHeight(lines, lineHeight, client_.height(), infoPane_->height());
    if (height >= 0) infoPane_->setFixedHeight(height);
}

int ShBaseFrame::InfoPaneHeight(int lines, int lineHeight, int clientHeight, int currentHeight) {
    const int limit = std::max(0, clientHeight - 2 * lineHeight);
    const int wanted = std::min(lines * lineHeight, limit);
    if (wanted > currentHeight + lineHeight || wanted < currentHeight - lineHeight) return wanted;
    return -1;
}

void ShBaseFrame::ShowStatusText(const CStringW& text) {
    statusBar()->showMessage(QtText::ToQString(text));
}

void ShBaseFrame::LoadAccelerators() {
    // A key's command may be the one changing the language: its action goes later.
    for (QAction* action : accelerators_) {
        removeAction(action);
        DeferredDeletion::Retire(action);
    }
    accelerators_.clear();
    // Each entry pairs a command with its keys. Qt::WindowShortcut makes the keys work wherever
    // the focus is inside the frame, MDI children included. The command is captured by copy in the
    // lambda because a structured binding cannot be captured directly before C++20.
    for (const auto& [command, keys] : AcceleratorKeys::Load(kMainAccelerators)) {
        auto* action = new QAction(this);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        action->setData(command);
        connect(action, &QAction::triggered, this, [this, command = command] { RunCommand(command); });
        addAction(action);
        accelerators_.push_back(action);
    }
}

void ShBaseFrame::EnableFrameAccelerators(bool enable) {
    // A table window brings its own keys; the frame's would make them ambiguous.
    for (QAction* action : accelerators_)
        action->setEnabled(enable);
}

void ShBaseFrame::RebuildFrameMenu() {
    Menu bar;
    // A failed build or an empty bar keeps the current bar. The accelerators come back on only
    // when the frame's own bar was installed.
    if (!WindowMenuBuilder::BuildFrameMenu(bar)) return;
    if (InstallMenuBar(bar)) EnableFrameAccelerators(true);
}

bool ShBaseFrame::BuildWindowMenu(GridDataWindow& window, OrvDataView& /*view*/) {
    QtDataWindow* active = client_.GetActiveDataWindow();
    // Only the active data window may install its menu. For any other window it returns true,
    // meaning no menu was installed, and changes nothing.
    if (!active || static_cast<GridDataWindow*>(active) != &window) return true;
    OrvCartella* document = window.GetDocument();
    Menu bar;
    if (!WindowMenuBuilder::BuildTableMenu(document ? document->GetAction() : nullptr, bar)) return true;
    if (!InstallMenuBar(bar)) return true;
    // The table window's menu is in place, so the frame's accelerators are switched off until
    // RebuildFrameMenu installs the frame's bar again.
    EnableFrameAccelerators(false);
    return false;
}

bool ShBaseFrame::InstallMenuBar(const Menu& bar) {
    // An empty model returns false and leaves the current bar and its paths untouched.
    if (bar.empty()) return false;
    menuModel_ = bar;
    // The old paths belong to menus of the bar being replaced. Each top-level popup of the new bar
    // gets the path {i}, and FillMenu extends it for deeper popups.
    menuPaths_.clear();
    auto* menuBar = new QMenuBar(this);
    for (size_t i = 0; i < menuModel_.size(); ++i) {
        const MenuItem& item = menuModel_[i];
        if (item.kind == MenuItem::Kind::Popup) {
            QMenu* popup = new QMenu(QtText::MenuText(item.text), menuBar);
            connect(popup, &QMenu::aboutToShow, this, [this, popup] { PrepareMenu(popup); });
            menuPaths_[popup] = {i};
            FillMenu(popup, item.items);
            menuBar->addMenu(popup);
        } else if (item.kind == MenuItem::Kind::Command) {
            QAction* action = menuBar->addAction(QtText::MenuText(item.text));
            action->setData(item.command);
            const int command = item.command;
            connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
        }
    }
    ReplaceMenuBar(menuBar);
    // Toolbar texts come from menuModel_, so they are refreshed after each new model is installed.
    RefreshToolbarTexts();
    return true;
}

void ShBaseFrame::RefreshToolbarTexts() {
    if (!toolbar_) return;
    for (QAction* action : toolbar_->actions()) {
        const int command = CommandOf(action);
        if (command <= 0 || command == kCmdNewVersion) continue;
        // The bar shown words a command as the file kind does (the recalculation).
        const MenuItem* item = FindItem(menuModel_, command);
        const QString text =
            QtText::ToQString(item ? WindowMenuBuilder::PlainItemText(item->text) : CommandText(command));
        action->setText(text);
        action->setToolTip(text);
    }
}

void ShBaseFrame::ReplaceMenuBar(QMenuBar* bar) {
    // The previous bar may hold the item whose command is running (the
    // preview hides the window and the bar is rebuilt): taken out of the
    // window here, it is deleted only after that command.
    auto* previous = qobject_cast<QMenuBar*>(menuWidget());
    if (previous) {
        layout()->setMenuBar(nullptr);
        previous->setParent(nullptr);
        DeferredDeletion::Retire(previous);
    }
    setMenuBar(bar);
    // Shown now, not on the next turn of the loop: a child maximised in
    // between takes a hidden bar for none and keeps its buttons to itself.
    bar->show();
    // A maximised child's system menu and its restore, minimise and close
    // buttons sit in the bar's corners: they move to the new bar.
    Pr2MDIChild* active = client_.GetActiveChild();
    // Without a maximised active child the corners of the new bar stay empty.
    if (!active || !active->isMaximized()) return;
    const std::pair<QWidget*, Qt::Corner> corners[] = {
        {active->maximizedSystemMenuIconWidget(), Qt::TopLeftCorner},
        {active->maximizedButtonsWidget(), Qt::TopRightCorner}};
    for (const auto& [widget, corner] : corners) {
        if (!widget) continue;
        bar->setCornerWidget(widget, corner);
        // A new parent hides a widget.
        widget->show();
    }
}

void ShBaseFrame::FillMenu(QMenu* menu, const Menu& items) {
    // Each nested popup's path is its parent's path plus its own index. For example, the third
    // item of the bar's first popup gets {0, 2}, which is how ModelOf walks the model from the
    // root.
    const std::vector<size_t> path = menuPaths_[menu];
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = items[i];
        switch (item.kind) {
        case MenuItem::Kind::Separator:
            // A separator keeps its item's command in its data; PrepareMenu skips separators by
            // isSeparator, not by id.
            menu->addSeparator()->setData(item.command);
            break;
        case MenuItem::Kind::Command: {
            QAction* action = menu->addAction(QtText::MenuText(item.text));
            action->setData(item.command);
            const int command = item.command;
            connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
            break;
        }
        case MenuItem::Kind::Popup: {
            QMenu* popup = new QMenu(QtText::MenuText(item.text), menu);
            connect(popup, &QMenu::aboutToShow, this, [this, popup] { PrepareMenu(popup); });
            std::vector<size_t> inner = path;
            inner.push_back(i);
            menuPaths_[popup] = inner;
            FillMenu(popup, item.items);
            menu->addMenu(popup);
            break;
        }
        }
    }
}

// Follows the menu's stored path down menuModel_. It returns null for an unknown menu, an empty
// path, or a path that no longer fits the model (an index past the end, or an item that is not a
// popup). For example, {0, 2} gives menuModel_[0].items[2].items.
Menu* ShBaseFrame::ModelOf(QMenu* menu) {
    const auto found = menuPaths_.find(menu);
    if (found == menuPaths_.end() || found->second.empty()) return nullptr;
    Menu* items = &menuModel_;
    for (const size_t index : found->second) {
        if (index >= items->size() || (*items)[index].kind != MenuItem::Kind::Popup) return nullptr;
        items = &(*items)[index].items;
    }
    return items;
}

// Searches every menu, whether a bar popup or nested, for one whose own non-submenu actions carry
// the id. The map's order decides which menu is returned when several hold it.
QMenu* ShBaseFrame::FindMenuHolding(int commandId) const {
    for (const auto& [menu, path] : menuPaths_)
        for (const QAction* action : menu->actions())
            if (!action->menu() && CommandOf(action) == commandId) return menu;
    return nullptr;
}

// Runs on aboutToShow. A menu whose own level holds the message-window item gets the window list.
// A menu whose own level holds Exit is rebuilt from its model after its recent-file items are
// refreshed. Then each command action takes its state from the road.
void ShBaseFrame::PrepareMenu(QMenu* menu) {
    Menu* model = ModelOf(menu);
    if (model && HoldsCommand(*model, kCmdMessageWindowItem)) FillWindowList(menu);
    if (model && HoldsCommand(*model, kCmdExit)) {
        // Exit's enabler keeps the recent files of its menu current.
        WindowMenuBuilder::RebuildRecentFileItems(*model);
        // This menu's submenus are deleted and their paths dropped before FillMenu makes new ones;
        // the menu's own path stays, since the new items are filled under it.
        for (auto it = menuPaths_.begin(); it != menuPaths_.end();) {
            if (it->first != menu && it->first->parent() == menu) {
                delete it->first;
                it = menuPaths_.erase(it);
            } else {
                ++it;
            }
        }
        menu->clear();
        FillMenu(menu, *model);
    }
    for (QAction* action : menu->actions()) {
        const int command = CommandOf(action);
        // Separators, submenus and actions without a positive id are skipped. An action is
        // checkable only while it is checked, so unchecked items show no mark.
        if (action->isSeparator() || action->menu() || command <= 0) continue;
        const CommandState state = QueryCommand(command);
        action->setEnabled(state.enabled);
        action->setCheckable(state.checked);
        action->setChecked(state.checked);
        if (state.hasText) action->setText(QtText::MenuText(state.text.Characters()));
    }
}

void ShBaseFrame::FillWindowList(QMenu* menu) {
    // Items left from the previous opening are found by the property and removed from the menu at
    // once, but deleted through DeferredDeletion.
    for (QAction* action : menu->actions())
        if (action->property(kWindowListProperty).toBool()) {
            menu->removeAction(action);
            DeferredDeletion::Retire(action);
        }
    const std::vector<Pr2MDIChild*> children = client_.ListedChildren();
    if (children.empty()) return;
    menu->addSeparator()->setProperty(kWindowListProperty, true);
    const Pr2MDIChild* active = client_.GetActiveChild();
    int number = 0;
    for (Pr2MDIChild* child : children) {
        ++number;
        // Ampersands of the caption are shown, not taken as the item's key.
        QString caption = child->windowTitle();
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // Only the first nine windows get an & key. For example, the tenth reads "10 R&&D", which
        // Qt shows as "10 R&D" with no mnemonic.
        const QString key =
            number <= 9 ? QStringLiteral("&%1 ").arg(number) : QStringLiteral("%1 ").arg(number);
        QAction* action = menu->addAction(key + caption);
        action->setProperty(kWindowListProperty, true);
        action->setCheckable(true);
        action->setChecked(child == active);
        // The child is held through a QPointer, so an item whose window closed while the menu was
        // open does nothing.
        connect(action, &QAction::triggered, this, [this, target = QPointer<Pr2MDIChild>(child)] {
            DeferredDeletion::Scope running;
            if (target) client_.BringChildForward(target, false);
        });
    }
}

QString ShBaseFrame::Title() const {
    // The active child is named as a maximised child is on other desktops,
    // whatever its state, so that the title always says what the menus act on.
    QString title = QtText::ToQString(GetProductName());
    const Pr2MDIChild* active = client_.GetActiveChild();
    // Reads "Product - [caption]" only when the active child is visible and has a caption;
    // otherwise the product name alone.
    if (active && !active->isHidden() && !active->windowTitle().isEmpty())
        title += QStringLiteral(" - [%1]").arg(active->windowTitle());
    return title;
}

void ShBaseFrame::UpdateTitle() {
    const QString title = Title();
    // Only a different title is set, so when changeEvent calls this for the title just set, it
    // finds nothing to change and stops.
    if (windowTitle() != title) setWindowTitle(title);
}

void ShBaseFrame::BuildCommandChain(CommandRouter& router) {
    // First on the road: what is not built is greyed whoever would take it;
    // the file-kind ids only for accounting files, whose ids they are.
    router.Add(ActiveLogicIsAccounting() ? &notBuiltAccounting_ : &notBuilt_, CommandRouter::Role::kPrimary);
    client_.BuildCommandChain(router);
    router.Add(&commands_, CommandRouter::Role::kDefault);
    router.Add(appTable_, CommandRouter::Role::kDefault);
}

bool ShBaseFrame::ActiveLogicIsAccounting() const {
    const QtDataWindow* active = client_.GetActiveDataWindow();
    const OrvCartella* document = active ? active->GetDocument() : nullptr;
    // True only when the active data window has a document whose action is a ContBase; with no
    // window or no document it is false.
    return document && dynamic_cast<const ContBase*>(document->GetAction());
}

bool ShBaseFrame::RunCommand(int commandId) {
    // The scope holds back retired objects, such as an old menu bar, until the command returns,
    // and the road is built for the active child at this moment.
    DeferredDeletion::Scope running;
    CommandRouter router;
    BuildCommandChain(router);
    return router.Execute(commandId);
}

// The same road without a deletion scope, used by PrepareMenu and by the toolbar's idle check.
CommandState ShBaseFrame::QueryCommand(int commandId) {
    CommandRouter router;
    BuildCommandChain(router);
    return router.Query(commandId);
}

void ShBaseFrame::UpdateToolbar() {
    if (!toolbar_) return;
    for (QAction* action : toolbar_->actions()) {
        const int command = CommandOf(action);
        // Covers every action with an id, the new-version button's action included; the button
        // widget itself is enabled on the next line.
        if (command > 0) action->setEnabled(QueryCommand(command).enabled);
    }
    if (newVersionButton_) newVersionButton_->setEnabled(QueryCommand(kCmdNewVersion).enabled);
}

QAction* ShBaseFrame::FindToolbarAction(int commandId) const {
    if (!toolbar_) return nullptr;
    // The first toolbar action that carries the id.
    for (QAction* action : toolbar_->actions())
        if (CommandOf(action) == commandId) return action;
    return nullptr;
}

CStringW ShBaseFrame::CommandText(int commandId) const {
    return WindowMenuBuilder::CommandText(commandId);
}

void ShBaseFrame::RefreshAfterLanguageChange() {
    UpdateTitle();
    // Reloading retires the old accelerators instead of deleting them, since the running command
    // may be one of them.
    LoadAccelerators();
    if (Pr2MDIChild* messages = client_.GetMessageChild())
        messages->SetWindowCaption(LoadLangString(kMessagesCaption));
    if (startPage_ && startPage_->Exists()) startPage_->RefreshTexts();
    if (newVersionButton_) newVersionButton_->setText(QtText::ToQString(LoadLangString(kNewVersionText)));
    if (locks_) locks_->RefreshTexts();
    RefreshToolbarTexts();
    DocumentList* documents = GetDocumentList();
    QtDataWindow* active = client_.GetActiveDataWindow();
    // With a document shown in the active data window, that window's table menu is rebuilt and
    // every grid window is notified; otherwise the frame's own menu is rebuilt. Either way
    // InstallMenuBar refreshes the toolbar texts again from the new model.
    if (active && active->GetCurrentGridView() && documents && documents->GetCount() > 0) {
        active->GetCurrentGridView()->BuildWindowMenu();
        if (auto* windows = static_cast<GridWindowList*>(GetWindowList())) windows->NotifyAll(100, 0, 0);
    } else {
        RebuildFrameMenu();
    }
}

void ShBaseFrame::StorePlacement() {
    ProgramSettings* settings = Settings();
    if (!settings) return;
    // The maximised flag is false while minimised. The rectangle is left untouched while minimised
    // and is otherwise taken from the normal geometry.
    settings->mainWindowMaximised = isMaximized() && !isMinimized();
    if (isMinimized()) return;
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    // Stored as left, top, right and bottom: x 100, y 50, 800 by 600 gives {100, 50, 900, 650}.
    settings->mainWindowRect =
        WindowRect{normal.x(), normal.y(), normal.x() + normal.width(), normal.y() + normal.height()};
}

bool ShBaseFrame::IsStoredRectUsable(const WindowRect& stored, int screenWidth, int screenHeight) {
    // Needs a positive width and right and bottom edges inside the screen size; left and top are
    // not checked. On a 1920 by 1080 screen, {0, 0, 1920, 1000} is refused because 1920 is not
    // below 1920.
    return stored.right > stored.left && stored.right < screenWidth && stored.bottom < screenHeight;
}

void ShBaseFrame::ApplyStoredPlacement() {
    const ProgramSettings* settings = Settings();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!settings || !screen) return;
    // Takes the larger of the primary screen's size and its virtual desktop's size, so a rectangle
    // on a second screen can pass.
    const int width = std::max(screen->size().width(), screen->virtualSize().width());
    const int height = std::max(screen->size().height(), screen->virtualSize().height());
    const WindowRect& stored = settings->mainWindowRect;
    if (!IsStoredRectUsable(stored, width, height)) {
        // The window system's default place, at the size a first start of a
        // desktop program gets: three quarters of the screen.
        const QSize available = screen->availableSize();
        // Only the size is set, for example 1440 by 780 from 1920 by 1040 available; the position
        // is left to the window system.
        resize(available.width() * 3 / 4, available.height() * 3 / 4);
        return;
    }
    setGeometry(stored.left, stored.top, stored.right - stored.left, stored.bottom - stored.top);
}

QRect ShBaseFrame::FitRectInFrame(const QRect& rect, const QRect& frame) {
    // Each axis is handled alone. When the rectangle is smaller than the frame and sticks out past
    // the far edge, it is centred, but never placed before the frame's start. Its size is kept,
    // and overhang at the near edge is left as it is. For example, a frame of x 0, width 1000 and
    // a rectangle of x 900, width 400 give left max(0, 300) = 300.
    QRect fitted = rect;
    if (frame.width() > rect.width() && rect.x() + rect.width() > frame.x() + frame.width())
        fitted.moveLeft(std::max(frame.x(), frame.x() + (frame.width() - rect.width()) / 2));
    if (frame.height() > rect.height() && rect.y() + rect.height() > frame.y() + frame.height())
        fitted.moveTop(std::max(frame.y(), frame.y() + (frame.height() - rect.height()) / 2));
    return fitted;
}

void ShBaseFrame::keyPressEvent(QKeyEvent* event) {
    // F1 that no window below took: the help's contents.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        RunCommand(kCmdHelpIndex);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void ShBaseFrame::closeEvent(QCloseEvent* event) {
    // The placement is kept before anyone is asked, as the user left it.
    StorePlacement();
    if (!client_.CanClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

void ShBaseFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        // The user is back: whatever kept the program busy is over.
        if (isActiveWindow())
            if (Pr2App* app = GetApplication()) app->ClearBusy();
        // The caret lives only while the frame is active: losing activation destroys it and
        // disables it until the frame is active again.
        if (CaretManager* caret = GetCaretManager()) {
            if (isActiveWindow()) {
                caret->SetEnabled(true);
            } else {
                caret->Destroy();
                caret->SetEnabled(false);
            }
        }
    } else if (event->type() == QEvent::WindowTitleChange) {
        // The child area retitles the window when a child is maximised or
        // restored; the title keeps naming the active child all the same.
        UpdateTitle();
    } else if (event->type() == QEvent::LocaleChange) {
        // The user's formats changed: dates and numbers are shown anew.
        ReloadLocaleInfoCache();
        if (DocumentList* documents = GetDocumentList()) documents->RefreshAllDocuments();
    } else if (event->type() == QEvent::PaletteChange) {
        // The desktop's colours changed: the screen's drawing set and fonts follow.
        DrawingSet* drawing = GetScreenDrawingSet();
        Canvas* screen = CurrentScreenCanvas();
        // The drawing set is recreated only when both it and the screen canvas exist; the font
        // cache is cleared either way.
        if (drawing && screen) drawing->Recreate(*screen);
        ScreenFontCache().Clear();
    }
}

void ShBaseFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Each resize checks the info pane's height again against the client's new height.
    SetupInfoPane();
}

void ShBaseFrame::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* data = event->mimeData();
    // Only drags carrying URLs are accepted. dropEvent opens each local file with its own OpenFile
    // call, ignores other URLs, and accepts the drop even when nothing was opened.
    if (data && data->hasUrls()) event->acceptProposedAction();
}

void ShBaseFrame::dropEvent(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    if (!data) return;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) client_.OpenFile(QtText::FromQString(url.toLocalFile()));
    event->acceptProposedAction();
}
