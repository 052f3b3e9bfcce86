/*
 * Copies the five stored options into the box array in record order, lets the window ask which
 * boxes to show, and on OK writes every box back, hidden ones included.
 */
#include "accounting/Dlg_ImportaContiModel.h"

Dlg_ImportaContiModel::Dlg_ImportaContiModel(const Dlg_ImportaConti_Parametri& params, bool forCategories)
    : params_(params), forCategories_(forCategories) {
    boxes[0] = params_.replaceDescription;
    boxes[1] = params_.replaceOpeningBalance;
    boxes[2] = params_.addNewAccounts;
    boxes[3] = params_.includeCostCenters;
    boxes[4] = params_.alwaysConfirm;
    fileNameText = params_.fileName;
}

bool Dlg_ImportaContiModel::IsBoxShown(int index) const {
    // Box 1 is hidden for categories; every other index from 0 to 3 is shown, so box 4, the
    // confirmation, never is.
    if (index == 1) return !forCategories_;
    return index >= 0 && index < kBoxCount - 1;
}

void Dlg_ImportaContiModel::Ok() {
    params_.replaceDescription = boxes[0];
    params_.replaceOpeningBalance = boxes[1];
    params_.addNewAccounts = boxes[2];
    params_.includeCostCenters = boxes[3];
    params_.alwaysConfirm = boxes[4];
}
