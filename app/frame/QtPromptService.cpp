#include "app/frame/QtPromptService.h"

#include "app/frame/DlgAvvisaMessaggi.h"
#include "app/frame/QtText.h"
#include "app/frame/VatReportSheet.h"
#include "services/MessageRecord.h"
#include "services/MessageWindow.h"
#include "services/MsgMgr.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QStringList>

// Qt reads the patterns inside the parentheses, and "*.*" would skip files
// without a dot.
QStringList QtPromptService::NameFilters(const CStringW& filter) {
    const QStringList parts = QtText::ToQString(filter).split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) continue;
        QString pattern = parts[i + 1].trimmed();
        pattern.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        pattern.replace(u';', u' ');
        QString description = parts[i];
        const qsizetype open = description.lastIndexOf(u'(');
        if (open > 0) description = description.left(open).trimmed();
        filters << QStringLiteral("%1 (%2)").arg(description, pattern);
    }
    return filters;
}

int QtPromptService::DoAskYesNo(const CStringW& text, const CStringW& caption, bool withCancel) {
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel) buttons |= QMessageBox::Cancel;
    const auto answer = QMessageBox::question(QApplication::activeWindow(), QtText::ToQString(caption),
                                              QtText::ToQString(text), buttons,
                                              withCancel ? QMessageBox::Cancel : QMessageBox::No);
    if (answer == QMessageBox::Yes) return kYes;
    if (answer == QMessageBox::Cancel || (withCancel && answer != QMessageBox::No)) return kCancel;
    return kNo;
}

bool QtPromptService::DoAskPassword(const CStringW& firstText, const CStringW& secondText, int /*helpTopic*/,
                                    CStringW& typed) {
    QString label = QtText::ToQString(firstText);
    if (secondText.HasText()) label += u'\n' + QtText::ToQString(secondText);
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), QApplication::applicationName(),
                                               label, QLineEdit::Password, QString(), &ok);
    if (!ok) return false;
    typed = QtText::FromQString(text);
    return true;
}

bool QtPromptService::DoChooseFile(const FileChoice& request, CStringW& path) {
    QFileDialog dialog(QApplication::activeWindow(), QtText::ToQString(request.title));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.askBeforeOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = NameFilters(request.filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    if (request.defaultExtension.HasText())
        dialog.setDefaultSuffix(QtText::ToQString(request.defaultExtension));
    if (request.initialFile.HasText())
        dialog.selectFile(QtText::ToQString(request.initialFile));
    else if (request.initialFolder.HasText())
        dialog.setDirectory(QtText::ToQString(request.initialFolder));
    if (dialog.exec() != QDialog::Accepted) return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty()) return false;
    path = QtText::FromQString(chosen.first());
    return true;
}

int QtPromptService::DoShowMessageWarning(const CStringW& line, int helpTopic, bool& beepOn) {
    static_assert(DlgAvvisaMessaggi::kResultOk == kOk && DlgAvvisaMessaggi::kResultDontWarn == kDontWarn &&
                  DlgAvvisaMessaggi::kResultCancel == kCancel);
    // A record whose text is the whole line shows the line as it is.
    const MessageRecord shown(DataUnitRef(), MessageRecord::kRowNone, MessageRecord::kColumnNone, CStringW(),
                              line, helpTopic);
    DlgAvvisaMessaggi dialog(QApplication::activeWindow(), shown);
    // Help opens as the message window opens a message's help.
    dialog.SetHelpOpener([](int topic) {
        const MsgMgr* messages = GetMsgMgr();
        if (messages && messages->GetWindow()) messages->GetWindow()->OpenHelpTopic(topic);
    });
    dialog.acousticSignal = beepOn;
    const int result = dialog.Run();
    beepOn = dialog.acousticSignal;
    return result;
}

bool QtPromptService::DoEditVatReportOptions(RiassuntoIva_Parametri& options,
                                             const ListaContCampo& sortColumns) {
    VatReportSheet sheet(QApplication::activeWindow(), options, sortColumns);
    return sheet.exec() == QDialog::Accepted;
}
