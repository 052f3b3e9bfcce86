#pragma once
// The VAT/Sales tax report options page (dialog 5001) as widgets over its
// window-free model: eight check boxes, the sort list and the code text.

#include "accounting/DlgCalcolaIva_Opzioni.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;

class VatOptionsPageForm : public QWidget {
    Q_OBJECT
public:
    VatOptionsPageForm(QWidget* parent, RiassuntoIva_Parametri& options, const ListaContCampo& sortRows);

    bool CanClose();
    QCheckBox* FlagBox(int flag) const { return boxes_[size_t(flag)]; }
    QComboBox* SortCombo() const { return sort_; }
    QLineEdit* TextEdit() const { return text_; }

private:
    void ShowFlags();

    DlgCalcolaIva_Opzioni model_;
    std::array<QCheckBox*, RiassuntoIva_Parametri::kFlagCount> boxes_{};
    QComboBox* sort_;
    QLineEdit* text_;
};
