#include "app/frame/TLEdit.h"

#include "app/frame/QtText.h"

TLEdit::TLEdit(QWidget* parent, int controlId, int textLimit) : QLineEdit(parent) {
    setObjectName(QString::number(controlId));
    // A pasted text of any length is kept whole unless the dialog limits it.
    setMaxLength(textLimit > 0 ? textLimit : 1 << 24);
}

CStringW TLEdit::GetText(int length) const {
    QString value = text();
    if (length > 0 && value.size() > length) value.truncate(length);
    return QtText::FromQString(value);
}

void TLEdit::SetText(const CStringW& text) {
    setText(QtText::ToQString(text));
}
