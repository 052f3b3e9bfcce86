#pragma once
// What dialog 5090 "Update opening balances" holds: the previous year's file
// name (edit 24). OK needs a name; a file browsed to inside the document's
// folder is written relative to it.

#include "core/CStringW.h"

class OrvCartella;

class Dlg_AggiornaSaldiAperturaModel {
public:
    Dlg_AggiornaSaldiAperturaModel(const OrvCartella* document, const CStringW& fileName)
        : document_(document), fileName(fileName) {}

    // False (the dialog stays open) while the name is empty.
    bool CanClose() const;
    // The file chosen with Browse.
    void Browsed(const CStringW& path);

private:
    const OrvCartella* document_;

public:
    CStringW fileName;
};
