#include "app/frame/MsgWin.h"

#include "app/frame/QtDataWindow.h"
#include "app/frame/QtText.h"
#include "app/frame/ShBaseClient.h"
#include "services/MsgMgr.h"
#include "services/ProgramSettings.h"
#include "document/DataUnitPosition.h"
#include "document/DocumentHost.h"
#include "document/DocumentList.h"
#include "document/OrvCartella.h"
#include "document/OrvDataUnit.h"
#include "document/PromptService.h"
#include "grid/GridWindowList.h"

#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace {

constexpr int kFontPoints = 10;

OrvCartella* FindDocument(const DataUnitRef& unit) {
    DocumentList* documents = GetDocumentList();
    if (!documents || unit.IsNone()) return nullptr;
    for (int i = 0; i < documents->GetCount(); ++i) {
        OrvCartella* document = documents->GetDocumentAt(i);
        if (document && document->GetSerial() == unit.GetDocumentSerial()) return document;
    }
    return nullptr;
}

} // namespace

MsgWin::MsgWin(QWidget* parent) : QWidget(parent), list_(new QListWidget(this)), manager_(GetMsgMgr()) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    list_->setObjectName(QStringLiteral("messages"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setUniformItemSizes(true);
    QFont font(QtText::ToQString(CurrentProgramSettings().FontName));
    font.setPointSize(kFontPoints);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    list_->setFont(font);
    list_->installEventFilter(this);
    connect(list_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { ActivateLine(list_->row(item)); });
    // Only a selection the user makes in the active window speaks in the status
    // bar; lines coming in while another window is active do not.
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
        if (IsFrameActive()) UpdateStatusText();
    });
    if (!manager_) return;
    manager_->SetWindow(this);
    // Messages reported before the window existed are shown too, so that line
    // i is message i from the start.
    for (int i = manager_->GetCount() - 1; i >= 0; --i) {
        MessageRecord record(*manager_->GetMessage(i));
        AddLine(record.FormatLine(false, manager_->GetTargetResolver()));
    }
}

MsgWin::~MsgWin() {
    if (manager_) manager_->ForgetWindow(this);
}

void MsgWin::AddLine(const CStringW& text) {
    list_->insertItem(0, text.HasText() ? QtText::ToQString(text) : QStringLiteral(" "));
}

void MsgWin::DeleteLine(int index) {
    if (index >= 0 && index < list_->count()) delete list_->takeItem(index);
}

void MsgWin::ClearLines() {
    list_->clear();
}

void MsgWin::ForgetManager() {
    manager_ = nullptr;
}

static_assert(PromptService::kDontWarn == MessageWindow::kDontWarn);

int MsgWin::ShowWarningDialog(const MessageRecord& record, bool& beepOn) {
    if (!HasDialogOwner()) return kNoOwner;
    // The prompt service refuses it (Cancel, beepOn as it was) in a command
    // run or a run nobody watches.
    MessageRecord shown(record);
    const CStringW line = shown.FormatLine(true, manager_ ? manager_->GetTargetResolver() : nullptr);
    return GetPromptService().ShowMessageWarning(line, record.helpId, beepOn);
}

bool MsgWin::HasDialogOwner() {
    // Without a unit the client owns the dialog; with one, a data window inside it.
    const ShBaseClient* client = GetClient();
    return client && client->window()->testAttribute(Qt::WA_WState_Created);
}

void MsgWin::OpenUnitAt(const DataUnitRef& unit, int row, int column) {
    const OrvCartella* document = FindDocument(unit);
    auto* windows = dynamic_cast<GridWindowList*>(GetWindowList());
    if (!document || !windows) return;
    OrvDataWindow* window = windows->FindWindowForView(document->FindUnit(unit.GetUnitNumber()));
    if (!window) return;
    // A message names its column by number: the position carries it in its
    // second field, with no column index.
    DataUnitPosition position;
    position.unitId = unit.GetUnitNumber();
    position.reserved = column;
    position.row = row;
    position.column = -1;
    position.activate = 1;
    window->OpenDataUnit(position);
}

void MsgWin::OpenHelpTopic(int topic) {
    if (helpOpener_) helpOpener_(topic);
}

int MsgWin::GetLineCount() const {
    return list_->count();
}

CStringW MsgWin::GetLine(int index) const {
    const QListWidgetItem* item = list_->item(index);
    return item ? QtText::FromQString(item->text()) : CStringW();
}

int MsgWin::GetSelectedIndex() const {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? -1 : list_->row(selected.first());
}

void MsgWin::SelectLine(int index) {
    if (index >= 0 && index < list_->count())
        list_->setCurrentRow(index);
    else
        list_->clearSelection();
}

void MsgWin::ActivateLine(int index) {
    if (manager_) manager_->GoToMessageRow(index);
}

bool MsgWin::IsFrameActive() const {
    const auto* frame = qobject_cast<const QMdiSubWindow*>(parentWidget());
    if (!frame) return isActiveWindow();
    return frame->isVisible() && frame->mdiArea() && frame->mdiArea()->activeSubWindow() == frame;
}

void MsgWin::UpdateStatusText() {
    if (!statusSink_) return;
    const int selected = GetSelectedIndex();
    QString text = selected >= 0 ? QString::number(selected + 1) : QString();
    text += QLatin1Char('/');
    text += QString::number(list_->count());
    statusSink_(QtText::FromQString(text));
}

bool MsgWin::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) WatchFrame();
    return QWidget::event(event);
}

void MsgWin::WatchFrame() {
    if (frameWatch_) disconnect(frameWatch_);
    frameWatch_ = {};
    // The child frame the client puts the window into: its activation shows
    // the selection in the status bar.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frameWatch_ = connect(frame, &QMdiSubWindow::windowStateChanged, this,
                              [this, frame](Qt::WindowStates before, Qt::WindowStates now) {
                                  const bool activated =
                                      (now & Qt::WindowActive) && !(before & Qt::WindowActive);
                                  // A hidden frame is activated on its way into the client.
                                  if (activated && frame->isVisible()) UpdateStatusText();
                              });
}

bool MsgWin::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        if (manager_) manager_->ShowMessageHelp(GetSelectedIndex());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
