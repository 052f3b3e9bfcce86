#pragma once
// The margins page (9012) as widgets over its window-free model: seven
// centimetre edits in two groups, the right margin disabled.

#include "accounting/Dlg_ReportMargini.h"
#include "app/frame/TLPropertyPage.h"

#include <array>

class ContCampo;
class TLEdit;

class ReportMarginiPage : public TLPropertyPage {
    Q_OBJECT
public:
    static constexpr int kGroupBegin = 60;
    static constexpr int kGroupMargins = 61;

    ReportMarginiPage(TLPropertySheet* sheet, ContCampo& margins);

    bool StoreData() override;
    void ShowHelp() override;

    TLEdit* Edit(int index) const { return edits_[size_t(index)]; }

protected:
    void SetupPage() override;

private:
    Dlg_ReportMargini model_;
    std::array<TLEdit*, 7> edits_{};
};
