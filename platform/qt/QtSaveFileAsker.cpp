/*
 * Shows the save dialog and the replace question, each with the window DialogOwner gives as owner.
 * AskFile turns the request's filter into Qt name filters, presets directory, file and suffix, and
 * leaves the overwrite question to AskReplace. It answers the path built by TypedFileName from the
 * dialog and the first chosen file. Both questions return false when cancelled.
 */
#include "platform/qt/QtSaveFileAsker.h"

#include "platform/qt/DialogOwner.h"
#include "platform/qt/TypedFileName.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

namespace {

QString Q(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

// "description|pattern|..." as Qt's name filters.
QStringList NameFilters(const std::u16string& filter) {
    // Parts come in description and pattern pairs, and a trailing unpaired part is ignored. "Text
    // files (*.txt)|*.txt;*.csv" gives "Text files (*.txt *.csv)".
    const QStringList parts = Q(filter).split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) continue;
        QString description = parts[i];
        const qsizetype open = description.lastIndexOf(u'(');
        // Any parenthesised patterns already in the description are cut off and replaced by the
        // pair's own patterns. A description that starts with the parenthesis is kept whole.
        if (open > 0) description = description.left(open).trimmed();
        filters << QStringLiteral("%1 (%2)").arg(description, parts[i + 1].trimmed().replace(u';', u' '));
    }
    return filters;
}

} // namespace

bool QtSaveFileAsker::AskFile(const Request& request, std::u16string& path) {
    QFileDialog dialog(DialogOwner::Get(), Q(request.title));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The caller asks about an existing file in the program's own words.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = NameFilters(request.filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    if (!request.defaultExtension.empty()) dialog.setDefaultSuffix(Q(request.defaultExtension));
    if (!request.proposedFile.empty()) {
        const QFileInfo proposed(Q(request.proposedFile));
        if (!proposed.path().isEmpty()) dialog.setDirectory(proposed.absolutePath());
        dialog.selectFile(proposed.fileName());
    }
    if (dialog.exec() != QDialog::Accepted) return false;
    const QStringList chosen = dialog.selectedFiles();
    // An accepted dialog with no file or an empty name counts as cancelled.
    if (chosen.isEmpty() || chosen.first().isEmpty()) return false;
    path = TypedFileName::Of(dialog, chosen.first()).toStdU16String();
    return true;
}

bool QtSaveFileAsker::AskReplace(const std::u16string& question, const std::u16string& caption) {
    return QMessageBox::question(DialogOwner::Get(), Q(caption), Q(question),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}
