#pragma once
// A static text of a dialog, bound to its control number, speaking CStringW.
// Shown as plain text: a message never turns into markup.

#include "core/CStringW.h"

#include <QLabel>

class TLStatic : public QLabel {
    Q_OBJECT
public:
    TLStatic(QWidget* parent, int controlId, bool centred = false);

    CStringW GetText(int length = 0) const;
    void SetText(const CStringW& text);
};
