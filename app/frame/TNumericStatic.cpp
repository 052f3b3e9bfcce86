/*
 * Shows a number by putting it in place of the first "%d" of the template text.
 */
#include "app/frame/TNumericStatic.h"

TNumericStatic::TNumericStatic(QWidget* parent, int controlId, const QString& templateText, int number)
    : QLabel(templateText, parent), template_(templateText), number_(number) {
    setObjectName(QString::number(controlId));
    setTextFormat(Qt::PlainText);
}

void TNumericStatic::SetNumber(int n) {
    number_ = n;
    if (n <= 0) return;
    QString shown = template_;
    const qsizetype place = shown.indexOf(QStringLiteral("%d"));
    // Only the first "%d" is replaced: "Page %d" with 3 becomes "Page 3".
    if (place >= 0) shown.replace(place, 2, QString::number(n));
    setText(shown);
    if (!isVisible()) show();
}
