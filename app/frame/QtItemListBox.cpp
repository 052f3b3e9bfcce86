/*
 * Puts an ItemListBox on a QListView. A list model gives each item's text, second text and tooltip
 * by role, a delegate sizes rows and paints them through the item's Draw with hover and focus
 * state, and the view forwards mouse, key and focus events to the list. The list calls back
 * through an invalidator (repaint) and a change sink (Reload), and the destructor clears both. The
 * following_ flag marks index changes the view makes to mirror the list's selection, so that
 * currentChanged does not write them back.
 */
#include "app/frame/QtItemListBox.h"

#include "platform/qt/QtCanvas.h"
#include "startpage/ItemListBox.h"
#include "startpage/TSharedStaticLine.h"

#include <QAbstractListModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

// The entries as rows: the first line names a row, the second describes it.
class EntryModel : public QAbstractListModel {
public:
    explicit EntryModel(const ItemListBox& list) : list_(list) {}
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : list_.Count(); }
    QVariant data(const QModelIndex& index, int role) const override {
        const ListBoxItem* item = list_.ItemAt(index.row());
        // A row the list no longer has yields an empty variant for every role.
        if (!item) return {};
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return QString::fromStdU16String(item->Text());
        case Qt::AccessibleDescriptionRole:
            return QString::fromStdU16String(item->SecondText());
        case Qt::ToolTipRole:
            return item->Tooltip().empty() ? QVariant()
                                           : QVariant(QString::fromStdU16String(item->Tooltip()));
        default:
            return {};
        }
    }
    // The empty reset makes the attached view ask rowCount and data again from the list, which
    // already holds the new entries.
    void Reset() {
        beginResetModel();
        endResetModel();
    }

private:
    const ItemListBox& list_;
};

// Measures and draws an entry through its item: hover underlines the first
// line, the focused selection frames it.
class EntryDelegate : public QStyledItemDelegate {
public:
    EntryDelegate(const ItemListBox& list, QObject* parent) : QStyledItemDelegate(parent), list_(list) {}
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        // Every row is as wide as the list; the list gives the height row by row.
        return {list_.Width(), list_.EntryHeight(index.row())};
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const ListBoxItem* item = list_.ItemAt(index.row());
        if (!item) return;
        // The focus state goes only to the selected row and only while the list has focus; hover
        // is added on its own, so one row can carry both.
        int state = list_.HasFocus() && index.row() == list_.Selected() ? TSharedStaticLine::kStateFocus : 0;
        if (index.row() == list_.Hover()) state |= TSharedStaticLine::kStateHover;
        const QRect r = option.rect;
        QtCanvas canvas(*painter);
        // Qt's left, top, width, height rectangle becomes edges, e.g. (0, 40) sized 200 by 30
        // becomes left 0, top 40, right 200, bottom 70.
        item->Draw(canvas, {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}, true, state,
                   Colour(0, 0, 0));
    }

private:
    const ItemListBox& list_;
};

} // namespace

QtItemListBox::QtItemListBox(ItemListBox& list, QWidget* parent)
    : QListView(parent), list_(list), model_(std::make_unique<EntryModel>(list)) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::TabFocus);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setItemDelegate(new EntryDelegate(list, this));
    setModel(model_.get());
    // Whatever rectangle the list invalidates, the whole viewport is repainted; a change to the
    // entries reloads the model.
    list_.SetInvalidator([this](const PixelRect&) { viewport()->update(); });
    list_.SetChangeSink([this] { Reload(); });
}

QtItemListBox::~QtItemListBox() {
    // Both callbacks are cleared first so the list cannot call into this view while it is being
    // destroyed.
    list_.SetInvalidator({});
    list_.SetChangeSink({});
    // The view lets go of the model before the model goes.
    setModel(nullptr);
}

int QtItemListBox::ListX(const QPoint& point) const {
    return point.x();
}

int QtItemListBox::ListY(const QPoint& point) const {
    // Adds the vertical scroll offset, e.g. a point at y 15 with the bar at 120 is list y 135; x
    // needs no offset because the horizontal bar is always off.
    return point.y() + verticalScrollBar()->value();
}

void QtItemListBox::Reload() {
    // The guard keeps the index changes made by the reset and by setCurrentIndex from being copied
    // back into the list.
    following_ = true;
    static_cast<EntryModel*>(model_.get())->Reset();
    if (list_.Selected() >= 0) setCurrentIndex(model_->index(list_.Selected(), 0));
    following_ = false;
    UpdateCursor();
    viewport()->update();
}

void QtItemListBox::FollowSelection() {
    following_ = true;
    // A negative selection means none and maps to the invalid index.
    const QModelIndex index = list_.Selected() >= 0 ? model_->index(list_.Selected(), 0) : QModelIndex();
    if (index != currentIndex()) setCurrentIndex(index);
    if (index.isValid()) scrollTo(index);
    following_ = false;
}

void QtItemListBox::UpdateCursor() {
    viewport()->setCursor(list_.HandCursor() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void QtItemListBox::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QListView::currentChanged(current, previous);
    // Only changes that are not mirroring the list become the list's new selection.
    if (!following_ && current.isValid()) list_.SetSelected(current.row());
}

void QtItemListBox::mousePressEvent(QMouseEvent* event) {
    // A click runs the entry's link and leaves the selection where it was.
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        list_.EvLButtonDown(ListX(at), ListY(at));
    }
    // The base class never sees the press, so QListView does not move its current index on a
    // click.
    event->accept();
}

void QtItemListBox::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void QtItemListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

void QtItemListBox::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    list_.EvMouseMove(ListX(at), ListY(at));
    // The hover may have moved onto or off a link, so the cursor shape is read from the list
    // again.
    UpdateCursor();
    event->accept();
}

bool QtItemListBox::viewportEvent(QEvent* event) {
    // Leaving the viewport clears the list's hover and resets the cursor; the event still reaches
    // the base class.
    if (event->type() == QEvent::Leave) {
        list_.EvMouseLeave();
        UpdateCursor();
    }
    return QListView::viewportEvent(event);
}

void QtItemListBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        list_.EvKeyDown(ItemListBox::kKeyEnter);
        break;
    case Qt::Key_Up:
        list_.EvKeyDown(ItemListBox::kKeyUp);
        // The list moves its own selection; the view then takes the new current index and scrolls
        // it into view.
        FollowSelection();
        break;
    case Qt::Key_Down:
        list_.EvKeyDown(ItemListBox::kKeyDown);
        FollowSelection();
        break;
    default:
        // Other keys keep QListView's handling and are not accepted here.
        QListView::keyPressEvent(event);
        return;
    }
    event->accept();
}

void QtItemListBox::focusInEvent(QFocusEvent* event) {
    // The base class's focus handling can set a current index; the guard stops that from
    // overwriting the list's selection.
    following_ = true;
    QListView::focusInEvent(event);
    following_ = false;
    list_.EvSetFocus();
    FollowSelection();
    viewport()->update();
}

void QtItemListBox::focusOutEvent(QFocusEvent* event) {
    QListView::focusOutEvent(event);
    list_.EvKillFocus();
    viewport()->update();
}
