#pragma once
// The period page (dialog 5010) as widgets over its window-free model: the
// two radios, the two date edits and the month, period and year lists.

#include "accounting/PP_SelezionaPeriodo.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QRadioButton;

class PeriodPageForm : public QWidget {
    Q_OBJECT
public:
    PeriodPageForm(QWidget* parent, DatiSelezionaPeriodo& period);

    // False (the message shown over the page) when a date is invalid.
    bool CanClose();
    PP_SelezionaPeriodo& Model() { return model_; }

    QRadioButton* AllRadio() const { return all_; }
    QRadioButton* PeriodRadio() const { return selected_; }
    QLineEdit* BeginEdit() const { return begin_; }
    QLineEdit* EndEdit() const { return end_; }
    QComboBox* MonthCombo() const { return months_; }
    QComboBox* PeriodCombo() const { return periods_; }
    QComboBox* YearCombo() const { return years_; }

private:
    // The widgets from the model, without feeding their signals back.
    void ShowModel();

    PP_SelezionaPeriodo model_;
    QRadioButton* all_;
    QRadioButton* selected_;
    QLineEdit* begin_;
    QLineEdit* end_;
    QComboBox* months_;
    QComboBox* periods_;
    QComboBox* years_;
    bool showing_ = false;
};
