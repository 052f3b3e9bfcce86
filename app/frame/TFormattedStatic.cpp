/*
 * Builds a plain-text label from a template by filling its first two "%s" places, in order, with
 * two given texts. Every other character, including any other "%", is copied as it is.
 */
#include "app/frame/TFormattedStatic.h"

#include "app/frame/QtText.h"

TFormattedStatic::TFormattedStatic(QWidget* parent, int controlId, const QString& templateText,
                                   const CStringW& first, const CStringW& second)
    : QLabel(parent) {
    setObjectName(QString::number(controlId));
    setTextFormat(Qt::PlainText);
    setText(Fill(templateText, QtText::ToQString(first), QtText::ToQString(second)));
}

QString TFormattedStatic::Fill(const QString& templateText, const QString& first, const QString& second) {
    QString result;
    const QString* texts[] = {&first, &second};
    int used = 0;
    for (qsizetype i = 0; i < templateText.size(); ++i) {
        // Only two places are filled. A third "%s", or a "%" at the end, stays literal: "%s of %s
        // %s" with "1" and "3" gives "1 of 3 %s".
        if (used < 2 && templateText[i] == u'%' && i + 1 < templateText.size() &&
            templateText[i + 1] == u's') {
            result += *texts[used++];
            ++i;
            continue;
        }
        result += templateText[i];
    }
    return result;
}
