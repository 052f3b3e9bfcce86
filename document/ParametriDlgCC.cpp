/*
 * Stores the base record's start page in a value bag and moves whole records to and from parameter
 * rows. The row methods build a temporary bag, fill or read it with key base 0, and hand it to the
 * row list. The document methods pass the document's parameter table with an empty third key.
 */
#include "document/ParametriDlgCC.h"

#include "document/OrvCartella.h"
#include "document/RigaList.h"

ParametriDlgCC::~ParametriDlgCC() = default;

void ParametriDlgCC::ReadCommandParameters(const NamedValues&) {}

void ParametriDlgCC::Load(const ContCampo& bag, int keyBase) {
    startPage_ = bag.GetLong(keyBase + 1);
}

void ParametriDlgCC::Save(ContCampo& bag, int keyBase) {
    bag.SetInt(keyBase + 1, startPage_);
}

bool ParametriDlgCC::LoadFromParams(const RigaList* params, const CStringW& k1, const CStringW& k2,
                                    const CStringW& k3) {
    if (!params) return false;
    ContCampo bag;
    if (!params->GetParamRow(bag, k1, k2, k3)) return false;
    // The row's bag is read with base 0, so the start page comes from key 1 of the row.
    Load(bag, 0);
    return true;
}

bool ParametriDlgCC::SaveToParams(RigaList* params, const CStringW& k1, const CStringW& k2,
                                  const CStringW& k3) {
    if (!params) return false;
    ContCampo bag;
    Save(bag, 0);
    return params->SetParamRow(bag, k1, k2, k3);
}

bool ParametriDlgCC::LoadFromDocument(const OrvCartella* document, const CStringW& k1, const CStringW& k2) {
    // Short-circuits on a null document; a null parameter table is then caught by LoadFromParams.
    return document && LoadFromParams(document->GetParamRows(), k1, k2, CStringW());
}

bool ParametriDlgCC::SaveToDocument(OrvCartella* document, const CStringW& k1, const CStringW& k2) {
    return document && SaveToParams(document->GetParamRows(), k1, k2, CStringW());
}
