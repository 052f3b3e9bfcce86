#pragma once
// What dialog 5090 "Update opening balances" holds: the previous year's file
// name (edit 24). OK needs a name; a file browsed to inside the document's
// folder is written relative to it.

#include "core/CStringW.h"

class OrvCartella;

class Dlg_AggiornaSaldiAperturaModel {
public:
    static constexpr int kDialogId = 5090;
    static constexpr int kHelpTopic = 2264;
    static constexpr int kControlFileName = 24;
    static constexpr int kLabelFileName = 20;
    static constexpr int kControlBrowse = 26;
    static constexpr int kFileFilterText = 3421;

    Dlg_AggiornaSaldiAperturaModel(const OrvCartella* document, const CStringW& fileName)
        : document_(document), fileName(fileName) {}

    // False (the dialog stays open) while the name is empty.
    bool CanClose() const;
    // The file chosen with Browse.
    void Browsed(const CStringW& path);
    // Browse: the file-open dialog of the prompt service, starting on the
    // name typed; false when nothing was chosen (the name stays).
    bool Browse();

private:
    const OrvCartella* document_;

public:
    CStringW fileName;
};
