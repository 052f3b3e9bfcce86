#include "document/DocumentMail.h"

#include "core/Utf8.h"
#include "document/DocumentSaver.h"
#include "document/OrvCartella.h"
#include "platform/Shell.h"

bool CanSendMail(const OrvCartella& document) {
    return document.GetFileName().HasText();
}

bool CmdSendMail(OrvCartella& document) {
    // Taken before the save question: a name given by that question does not count.
    const CStringW file = document.GetFileName();
    const CStringW subject = document.GetBaseData().Intestazione1;
    if (!document.GetActiveWindow()) return false;
    DocumentSaver::QuerySaveChanges(document);
    if (!file.HasText()) return false;
    return Shell::SendFileByMail(TextToUtf8(file), TextToUtf8(subject));
}
