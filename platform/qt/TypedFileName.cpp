#include "platform/qt/TypedFileName.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

namespace TypedFileName {

QString Of(const QFileDialog& dialog, const QString& selected) {
    // Without Qt's own name field (a desktop's native dialog) its answer stands.
    const auto* edit = dialog.findChild<const QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!edit || !edit->text().contains(u'"')) return selected;
    QString file = dialog.directory().absoluteFilePath(edit->text());
    if (!dialog.defaultSuffix().isEmpty() && !QFileInfo(file).fileName().contains(u'.'))
        file += u'.' + dialog.defaultSuffix();
    return file;
}

} // namespace TypedFileName
