#pragma once
// The start page's link list on the screen: a Qt list view over an
// ItemListBox, so the entries are a real list to the keyboard and to
// accessibility tools (named by their first line, the second as description).
// The Qt-free list keeps the entries, the hover, the selection and the
// actions; this view measures and draws each entry through it, forwards the
// mouse and the keys, and follows its selection.

#include <QListView>
#include <memory>

class ItemListBox;
class QAbstractListModel;

class QtItemListBox : public QListView {
public:
    QtItemListBox(ItemListBox& list, QWidget* parent);
    ~QtItemListBox() override;

    ItemListBox& List() const { return list_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    // The point in the list's own pixels (the view scrolls by pixels).
    int ListX(const QPoint& point) const;
    int ListY(const QPoint& point) const;
    // The entries changed: the model is read again and follows the selection.
    void Reload();
    // The view's current entry becomes the list's selection.
    void FollowSelection();
    void UpdateCursor();

    ItemListBox& list_;
    std::unique_ptr<QAbstractListModel> model_;
    bool following_ = false;
};
