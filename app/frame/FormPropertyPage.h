#pragma once
// A property-sheet page that shows a form made for a sheet of its own (the
// period page, the VAT options page): the form is made when the page is
// first shown, and OK asks it to check and store what it shows. "?" and F1
// open the page's own help topic.

#include "app/frame/TLPropertyPage.h"

#include <functional>

class FormPropertyPage : public TLPropertyPage {
    Q_OBJECT
public:
    using MakeForm = std::function<QWidget*(QWidget* parent)>;
    using CloseForm = std::function<bool(QWidget* form)>;

    FormPropertyPage(TLPropertySheet* sheet, int dialogId, const CStringW& title, MakeForm make,
                     CloseForm close, int helpTopic);

    // Null until the page was shown.
    QWidget* Form() const { return form_; }
    bool CanClose() override;
    void ShowHelp() override;

protected:
    void SetupPage() override;

private:
    MakeForm make_;
    CloseForm close_;
    int helpTopic_;
    QWidget* form_ = nullptr;
};
