#pragma once
// A static text whose template holds up to two "%s" places, filled with two
// texts in order. The texts are put in as they are, never read as a format.

#include "core/CStringW.h"

#include <QLabel>

class TFormattedStatic : public QLabel {
    Q_OBJECT
public:
    TFormattedStatic(QWidget* parent, int controlId, const QString& templateText, const CStringW& first,
                     const CStringW& second = CStringW());

    // The template with its "%s" places replaced, first by first, then by second.
    static QString Fill(const QString& templateText, const QString& first, const QString& second);
};
