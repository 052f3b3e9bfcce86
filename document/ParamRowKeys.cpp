/*
 * Clears the parameter key columns, from the first to the fourth, from a field bag.
 */
#include "document/ParamRowKeys.h"

#include "core/ContCampo.h"

void ClearParamKeys(ContCampo& bag) {
    bag.RemoveKeyRange(kParamKey1Column, kParamKey4Column);
}
