/*
 * Puts an InfoWindow on screen. The widget owns it, becomes its display and registers it as the
 * current info pane, restoring the previous pane on destruction if this one is still current.
 * Painting and height come from the InfoWindow, drawn with a GUI font measured on a one-pixel
 * image canvas. A child list, hidden until asked for, covers the whole widget. Enter, Escape and
 * double-clicks in the list go back to the InfoWindow as choose or cancel, and the execute
 * command's accelerator keys become actions.
 */
#include "app/frame/InfoPaneWidget.h"

#include "app/frame/AcceleratorKeys.h"
#include "app/frame/QtText.h"
#include "services/ProgramSettings.h"
#include "document/DocumentHost.h"
#include "document/FontStyle.h"
#include "platform/Font.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtImageCanvas.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

// The pane's one tab stop: 60 dialog units, a dialog unit a quarter of the
// font's average character width.
constexpr int kTabStopQuarterChars = 60;

// Draws a choice with its tab stop (account, TAB, description).
class ChoiceDelegate : public QStyledItemDelegate {
public:
    ChoiceDelegate(QObject* parent, int tabStop) : QStyledItemDelegate(parent), tabStop_(tabStop) {}

    // The style draws the background and selection with the text removed. The text is then drawn
    // by hand with the one tab stop, so descriptions line up in every row.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        const QString text = item.text;
        item.text.clear();
        QStyle* style = item.widget ? item.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
        QTextOption format(Qt::AlignLeft | Qt::AlignVCenter);
        format.setWrapMode(QTextOption::NoWrap);
        format.setTabStopDistance(tabStop_);
        const bool selected = item.state & QStyle::State_Selected;
        painter->save();
        painter->setFont(item.font);
        painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(QRectF(area), text, format);
        painter->restore();
    }

private:
    int tabStop_;
};

bool IsEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

InfoPaneWidget::InfoPaneWidget(int lines, QWidget* parent)
    : QWidget(parent), pane_(std::make_unique<InfoWindow>(lines)), list_(new QListWidget(this)) {
    setObjectName(QStringLiteral("infoPane"));
    setAutoFillBackground(true);
    MeasureFont();
    list_->setObjectName(QStringLiteral("choices"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setItemDelegate(
        new ChoiceDelegate(list_, std::max(1, pane_->GetCharWidth() * kTabStopQuarterChars / 4)));
    list_->hide();
    list_->installEventFilter(this);
    connect(list_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem*) { pane_->ChooseSelected(); });
    // Only the execute command's keys are bound. WidgetWithChildrenShortcut lets them fire while
    // the list has focus too.
    for (const auto& [command, keys] : AcceleratorKeys::Load(InfoWindow::kAcceleratorTable)) {
        if (command != InfoWindow::kCommandExecute || keys.isEmpty()) continue;
        auto* action = new QAction(this);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, [this] { pane_->CmdExecuteCommand(); });
        addAction(action);
    }
    // Text mode until the logic switches: no input, no list.
    setEnabled(false);
    pane_->SetDisplay(this);
    // The pane is registered last, once the widget can display it. The pane it replaces is kept
    // for the destructor.
    previousPane_ = SetInfoPane(pane_.get());
}

InfoPaneWidget::~InfoPaneWidget() {
    // The previous pane is restored only if this pane is still current, so a later registration is
    // not undone.
    if (GetInfoPane() == pane_.get()) SetInfoPane(previousPane_);
    pane_->SetDisplay(nullptr);
}

void InfoPaneWidget::MeasureFont() {
    const ProgramSettings& settings = CurrentProgramSettings();
    const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    measure_ = std::make_unique<QtImageCanvas>(1, 1, dpi);
    FontRequest request;
    request.face = std::u16string(settings.guiFontName.Units());
    // Line height plus external leading, and the average width, go to the pane, which sizes and
    // lays out its text with them.
    request.height = PointSizeToFontHeight(settings.guiFontSize, &measure_->GetCanvas(), 100);
    request.pitchAndFamily = settings.guiFontPitchAndFamily;
    request.charSet = settings.guiFontCharSet;
    font_ = measure_->GetCanvas().CreateFont(request);
    const TextMetrics& metrics = font_->Metrics();
    pane_->SetFontMetrics(metrics.height + metrics.externalLeading, metrics.averageCharWidth);
    QFont listFont(QtText::ToQString(settings.guiFontName));
    // The list uses the same face; a size of 0 or less becomes 9 points.
    listFont.setPointSize(settings.guiFontSize > 0 ? settings.guiFontSize : 9);
    list_->setFont(listFont);
}

void InfoPaneWidget::SetLines(int lines) {
    pane_->SetLines(lines);
    updateGeometry();
}

void InfoPaneWidget::Repaint() {
    update();
}

void InfoPaneWidget::ClearList() {
    list_->clear();
}

void InfoPaneWidget::AddListLine(const CStringW& text) {
    list_->addItem(QtText::ToQString(text));
}

// The widget's enabled state follows the list, matching the text mode set in the constructor.
void InfoPaneWidget::ShowList(bool show) {
    setEnabled(show);
    list_->setVisible(show);
}

void InfoPaneWidget::FocusList() {
    list_->setFocus(Qt::OtherFocusReason);
    if (list_->count() > 0) list_->setCurrentRow(0);
}

int InfoPaneWidget::GetSelectedIndex() const {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? -1 : list_->row(selected.first());
}

// An index out of range clears the selection instead of failing.
void InfoPaneWidget::SelectLine(int index) {
    if (index >= 0 && index < list_->count())
        list_->setCurrentRow(index);
    else
        list_->clearSelection();
}

CStringW InfoPaneWidget::GetLineText(int index) const {
    const QListWidgetItem* item = list_->item(index);
    return item ? QtText::FromQString(item->text()) : CStringW();
}

QSize InfoPaneWidget::sizeHint() const {
    return QSize(QWidget::sizeHint().width(), pane_->GetHeight());
}

QSize InfoPaneWidget::minimumSizeHint() const {
    return QSize(0, pane_->GetHeight());
}

void InfoPaneWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QtCanvas canvas(painter);
    pane_->Paint(canvas, *font_);
}

void InfoPaneWidget::resizeEvent(QResizeEvent* event) {
    list_->setGeometry(rect());
    QWidget::resizeEvent(event);
}

void InfoPaneWidget::keyPressEvent(QKeyEvent* event) {
    // Enter on the widget itself chooses only in choice mode; other keys go on to QWidget.
    if (IsEnter(event) && pane_->GetMode() == InfoWindow::kChoiceMode) {
        pane_->ChooseSelected();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool InfoPaneWidget::eventFilter(QObject* watched, QEvent* event) {
    // Keys reaching the list are caught before it sees them: Escape cancels and Enter chooses,
    // both consumed. Other keys go on to the list.
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            pane_->CancelChoice();
            return true;
        }
        if (IsEnter(key)) {
            pane_->ChooseSelected();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
