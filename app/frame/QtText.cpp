/*
 * Copies UTF-16 units between CStringW and QString, and adapts menu and caption texts for Qt.
 */
#include "app/frame/QtText.h"

QString QtText::ToQString(const CStringW& text) {
    const std::u16string_view units = text.Characters();
    return QString::fromUtf16(units.data(), qsizetype(units.size()));
}

CStringW QtText::FromQString(const QString& text) {
    CStringW out;
    out.SetText(reinterpret_cast<const char16_t*>(text.utf16()), unsigned(text.size()));
    return out;
}

QString QtText::MenuText(std::u16string_view text) {
    QString out = QString::fromUtf16(text.data(), qsizetype(text.size()));
    out.replace(QChar(u'\b'), QChar(u'\t'));
    return out;
}

QString QtText::WithoutMnemonics(const QString& text) {
    QString out;
    out.reserve(text.size());
    // Each '&' is dropped and the unit after it is kept: "&&Save" gives "&Save", "Sa&ve" gives
    // "Save", and a trailing '&' is lost.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QChar(u'&')) {
            if (i + 1 >= text.size()) break;
            ++i;
        }
        out += text[i];
    }
    return out;
}
