#pragma once
// A page of the export option sheet as widgets over its window-free model
// (ConvertToPage): check boxes, edits with their labels, Browse buttons and
// group boxes named after their control numbers. Clicks and typing go to the
// model, whose state (checked, text, enabled, shown) is then drawn again.

#include "app/frame/TLPropertyPage.h"
#include "export/ConvertToPage.h"

#include <map>
#include <memory>

class ExportOptionsPageForm : public TLPropertyPage {
    Q_OBJECT
public:
    ExportOptionsPageForm(TLPropertySheet* sheet, std::unique_ptr<ConvertToPage> model);

    ConvertToPage& Model() { return *model_; }
    // A control by its number; null before the page is built.
    QWidget* Control(int id) const;

    // Leaving the page and OK store it; a page never shown stores nothing.
    bool StoreData() override;
    bool CanClose() override;
    void ShowHelp() override;

protected:
    void SetupPage() override;

private:
    // The widgets from the model, without feeding their signals back.
    void ShowModel();

    std::unique_ptr<ConvertToPage> model_;
    std::map<int, QWidget*> widgets_;
    bool showing_ = false;
};
