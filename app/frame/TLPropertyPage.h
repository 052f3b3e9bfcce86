#pragma once
// A page of a property sheet. Its controls are made when it is first shown
// (SetupPage); leaving it, and OK, run StoreData, and a false answer keeps
// the page current. The sheet's "&?" and F1 call ShowHelp.

#include "core/CStringW.h"

#include <QWidget>

class TLPropertySheet;

class TLPropertyPage : public QWidget {
    Q_OBJECT
public:
    // The page joins the sheet. An empty title takes the module's caption
    // of the page's dialog number.
    TLPropertyPage(TLPropertySheet* sheet, int dialogId, const CStringW& title);

    int GetDialogId() const { return dialogId_; }
    TLPropertySheet* GetSheet() const { return sheet_; }
    bool IsBuilt() const { return built_; }
    void SetTitle(const CStringW& text);

    // Builds the page once (called by the sheet).
    void Build();
    // The controls into the caller's data; false keeps the page current.
    virtual bool StoreData() { return true; }
    // Asked of every page that was shown before the sheet closes with OK.
    virtual bool CanClose() { return true; }
    virtual void ShowHelp() {}
    int MessageBox(const CStringW& text, const CStringW& caption);

protected:
    // Makes the controls and writes the data into them.
    virtual void SetupPage() {}
    // The text of a control of this page in the current language.
    QString Text(int controlId) const;

private:
    TLPropertySheet* sheet_;
    int dialogId_;
    bool built_ = false;
};
