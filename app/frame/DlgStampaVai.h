#pragma once
// The print dialog of a table view (dialog 4076): pages, first page number,
// copies, zoom (or shrink to the page width), selected rows, black and white;
// Print or Preview. Out-of-range numbers are corrected, not refused. The
// printer description and the two set-up buttons work through callbacks the
// creator sets; until then the description is blank and the buttons are off.

#include "app/frame/OrvDialogWindow.h"

#include <functional>

class ProgramSettings;
class QCheckBox;
class QLabel;
class QPushButton;
class TLEdit;

class DlgStampaVai : public OrvDialogWindow {
    Q_OBJECT
public:
    static constexpr int kDialogId = 4076;
    static constexpr int kHelpTopic = 2214;
    static constexpr int kControlPrinter = 22;
    static constexpr int kControlFrom = 11;
    static constexpr int kControlTo = 13;
    static constexpr int kControlNumbering = 25;
    static constexpr int kControlCopies = 24;
    static constexpr int kControlZoom = 18;
    static constexpr int kControlShrink = 23;
    static constexpr int kControlSelectedRows = 14;
    static constexpr int kControlBlackWhite = 21;
    static constexpr int kControlPreview = 19;
    static constexpr int kControlPageSetup = 20;
    static constexpr int kControlPrinterSetup = 16;
    static constexpr int kLastPageUnbounded = 30000;
    static constexpr int kMinZoom = 30;
    static constexpr int kMaxZoom = 300;

    // settings: where the black-and-white choice is kept (not owned; null:
    // the document host's).
    explicit DlgStampaVai(QWidget* parent, ProgramSettings* settings = nullptr);

    int firstPage = 1;
    int lastPage = kLastPageUnbounded;
    int copies = 1;
    int firstPageNumber = 1;
    bool selectedRowsOnly = false;
    // Percent; negative: shrink to the page width; 0: the view's own.
    int zoom = 0;
    bool preview = false;
    bool allBlackWhite = false;
    // Off: the Preview button is disabled.
    bool previewAvailable = true;

    // The printer's description; the printer and page set-ups.
    void SetPrinterDescription(std::function<CStringW()> describe) { describe_ = std::move(describe); }
    void SetPrinterSetup(std::function<void()> setup) { printerSetup_ = std::move(setup); }
    void SetPageSetup(std::function<void()> setup) { pageSetup_ = std::move(setup); }

    // The fields read back from the controls (Print and Preview do this).
    void ReadControls();

protected:
    void SetupWindow() override;

private:
    void Finish(bool toPreview);
    void RefreshPrinter();

    ProgramSettings* settings_;
    std::function<CStringW()> describe_;
    std::function<void()> printerSetup_;
    std::function<void()> pageSetup_;
    QLabel* printer_;
    TLEdit* from_;
    TLEdit* to_;
    TLEdit* numbering_;
    TLEdit* copies_;
    TLEdit* zoom_;
    QCheckBox* shrink_;
    QCheckBox* selectedRows_;
    QCheckBox* blackWhite_;
    QPushButton* pageSetupButton_;
    QPushButton* printerSetupButton_;
    QPushButton* previewButton_ = nullptr;
};
