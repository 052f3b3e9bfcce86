#pragma once
// The questions of the open and save roads asked with the window system's
// boxes: Yes/No(/Cancel) message boxes, the password box, a plain file
// dialog, and the message manager's warning dialog. The new-file and
// program-options dialogs come with their own issue; until then those
// questions are refused as the headless service does.

#include "document/PromptService.h"

#include <QStringList>

class QtPromptService : public PromptService {
public:
    // "description|pattern|description|pattern|" as Qt's name filters.
    static QStringList NameFilters(const CStringW& filter);

protected:
    int DoAskYesNo(const CStringW& text, const CStringW& caption, bool withCancel) override;
    bool DoAskPassword(const CStringW& firstText, const CStringW& secondText, int helpTopic,
                       CStringW& typed) override;
    bool DoChooseFile(const FileChoice& request, CStringW& path) override;
    // DlgAvvisaMessaggi: kOk, kDontWarn, or kCancel for Esc.
    int DoShowMessageWarning(const CStringW& line, int helpTopic, bool& beepOn) override;
    // VatReportSheet over the active window.
    bool DoEditVatReportOptions(RiassuntoIva_Parametri& options, const ListaContCampo& sortColumns) override;
};
