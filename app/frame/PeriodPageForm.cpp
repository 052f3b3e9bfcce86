/*
 * Lays out the period model as two radios, two date edits and three lists, and keeps them in step.
 * Each user change goes to the model, and then ShowModel writes the model's whole state back into
 * the widgets. The showing_ flag marks those writes so that their signals do not reach the model
 * again. CanClose asks the model and shows its error in a warning box.
 */
#include "app/frame/PeriodPageForm.h"

#include "app/frame/DialogText.h"
#include "app/frame/QtText.h"
#include "core/LangString.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The three lists have no caption on the page; assistive tools read these.
constexpr int kMonthNameText = 9774;
constexpr int kPeriodNameText = 9775;
constexpr int kYearNameText = 9776;

// Adds one item per entry, so item i is entry i. The choose handlers rely on this when they pass
// the combo index straight to the model.
void Fill(QComboBox* combo, const ListaContCampo& entries, int nameText) {
    for (int i = 0; i < entries.GetCount(); ++i)
        combo->addItem(QtText::ToQString(PP_SelezionaPeriodo::EntryText(entries, i)));
    combo->setAccessibleName(QtText::ToQString(LoadLangString(nameText)));
}

} // namespace

PeriodPageForm::PeriodPageForm(QWidget* parent, DatiSelezionaPeriodo& period)
    : QWidget(parent), model_(period) {
    constexpr int dialog = PP_SelezionaPeriodo::kDialogId;
    // Setup must run before any widget is made, because the all radio's caption and the three
    // lists read the model's texts and entries.
    model_.Setup();
    all_ =
        new QRadioButton(DialogText::Get(dialog, 26) + u' ' + QtText::ToQString(model_.allRangeText), this);
    selected_ = new QRadioButton(DialogText::Get(dialog, 25), this);
    begin_ = new QLineEdit(this);
    end_ = new QLineEdit(this);
    months_ = new QComboBox(this);
    periods_ = new QComboBox(this);
    years_ = new QComboBox(this);
    Fill(months_, model_.months, kMonthNameText);
    Fill(periods_, model_.periods, kPeriodNameText);
    Fill(years_, model_.years, kYearNameText);

    auto* dates = new QFormLayout;
    dates->addRow(DialogText::Get(dialog, 23), begin_);
    dates->addRow(DialogText::Get(dialog, 24), end_);
    auto* lists = new QHBoxLayout;
    lists->addWidget(months_);
    lists->addWidget(periods_);
    lists->addWidget(years_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(all_);
    layout->addWidget(selected_);
    layout->addLayout(dates);
    layout->addLayout(lists);
    layout->addStretch();

    connect(all_, &QRadioButton::toggled, this, [this](bool on) {
        // The radio that turns off also emits toggled. Only the one turning on changes the mode,
        // and ShowModel's own setChecked calls are ignored.
        if (showing_ || !on) return;
        model_.SetMode(false);
        ShowModel();
    });
    connect(selected_, &QRadioButton::toggled, this, [this](bool on) {
        if (showing_ || !on) return;
        model_.SetMode(true);
        ShowModel();
    });
    // Any change of a date counts, typed or set by assistive software or a
    // paste; the page's own writes are not changes of the user.
    connect(begin_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (showing_) return;
        model_.TypeBegin(QtText::FromQString(text));
        ShowModel();
    });
    connect(end_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (showing_) return;
        model_.TypeEnd(QtText::FromQString(text));
        ShowModel();
    });
    // activated fires only on a user's choice, not on setCurrentIndex, so these handlers need no
    // showing_ check.
    connect(months_, &QComboBox::activated, this, [this](int index) {
        model_.ChooseMonth(index);
        ShowModel();
    });
    connect(periods_, &QComboBox::activated, this, [this](int index) {
        model_.ChoosePeriod(index);
        ShowModel();
    });
    connect(years_, &QComboBox::activated, this, [this](int index) {
        model_.ChooseYear(index);
        ShowModel();
    });
    ShowModel();
}

void PeriodPageForm::ShowModel() {
    // The flag stays set for the whole refresh, so that the signals emitted by every setChecked,
    // setText and setCurrentIndex below are dropped by the handlers.
    showing_ = true;
    all_->setEnabled(model_.radiosEnabled);
    selected_->setEnabled(model_.radiosEnabled);
    all_->setChecked(!model_.periodOn);
    selected_->setChecked(model_.periodOn);
    // The edits keep what is typed; a list choice writes new dates.
    const QString begin = QtText::ToQString(model_.beginText);
    const QString end = QtText::ToQString(model_.endText);
    // Writing only on a difference leaves the cursor and the typed text alone when a typed date
    // comes back from the model unchanged.
    if (begin_->text() != begin) begin_->setText(begin);
    if (end_->text() != end) end_->setText(end);
    months_->setCurrentIndex(model_.monthIndex);
    periods_->setCurrentIndex(model_.periodIndex);
    years_->setCurrentIndex(model_.yearIndex);
    // The five date controls follow one model flag, while the radios follow their own.
    for (QWidget* control : std::initializer_list<QWidget*>{begin_, end_, months_, periods_, years_})
        control->setEnabled(model_.datesEnabled);
    showing_ = false;
}

bool PeriodPageForm::CanClose() {
    // On failure, the model's message is shown over this form in a warning box titled with the
    // program title.
    if (model_.CanClose()) return true;
    QMessageBox::warning(this, QtText::ToQString(LoadLangString(PP_SelezionaPeriodo::kProgramTitleText)),
                         QtText::ToQString(model_.errorMessage));
    return false;
}
