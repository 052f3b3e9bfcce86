#include "app/frame/TTextButton.h"

#include <QApplication>

TTextButton::TTextButton(QWidget* parent, int id, const QString& text) : QPushButton(text, parent), id_(id) {
    setObjectName(QString::number(id));
    setFixedSize(kWidth, kHeight);
    setFont(QApplication::font());
    // The preview's keys work wherever the focus is: a button keeps none.
    setFocusPolicy(Qt::NoFocus);
}
