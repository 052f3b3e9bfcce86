#pragma once
// A one-line edit of a dialog, bound to its control number, speaking CStringW.

#include "core/CStringW.h"

#include <QLineEdit>

class TLEdit : public QLineEdit {
    Q_OBJECT
public:
    // textLimit: at most that many characters (0: no limit).
    TLEdit(QWidget* parent, int controlId, int textLimit = 0);

    // The text (length 0: all of it).
    CStringW GetText(int length = 0) const;
    void SetText(const CStringW& text);
};
