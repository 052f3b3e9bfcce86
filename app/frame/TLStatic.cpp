/*
 * Binds a plain-text, word-wrapped label to its control number and converts its text to and from
 * CStringW.
 */
#include "app/frame/TLStatic.h"

#include "app/frame/QtText.h"

TLStatic::TLStatic(QWidget* parent, int controlId, bool centred) : QLabel(parent) {
    setObjectName(QString::number(controlId));
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    if (centred) setAlignment(Qt::AlignCenter);
}

CStringW TLStatic::GetText(int length) const {
    QString value = text();
    // A length of 0 or less keeps the whole text.
    if (length > 0 && value.size() > length) value.truncate(length);
    return QtText::FromQString(value);
}

void TLStatic::SetText(const CStringW& text) {
    setText(QtText::ToQString(text));
}
