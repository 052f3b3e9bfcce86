#pragma once
// A label layout: the grid of labels on a sheet, its margins, the font sizes
// and the arrangement of columns and dividers that makes each label's text.
// Measures are whole tenths of a millimetre; positions are 0-based. The
// stored fields travel through Save/Load; the arrangement travels in a bag of
// its own (codes under keys 1, 2, 3 ...).

#include "core/CStringW.h"
#include "core/ContCampo.h"
#include "document/ParametriDlgCC.h"

class ListaContCampo;
class ODTabDati;

class StruStampaEtichette : public ParametriDlgCC {
public:
    // Arrangement codes besides column numbers.
    static constexpr int kCodeSpace = 1300;
    static constexpr int kCodeReturn = 1310;
    static constexpr int kCodeAlwaysReturn = 1320;
    // Codes read from an arrangement at most.
    static constexpr int kMaxCodes = 255;
    // Keys of a label bag.
    static constexpr int kLabelRowKey = 1;
    static constexpr int kLabelTooLongKey = 2;
    static constexpr int kLabelFirstLineKey = 10;
    // Message 7226: the arrangement is empty.
    static constexpr int kTextArrangementEmpty = 7226;
    // Font sizes are held below this many points: the fitting walks the sizes
    // one by one.
    static constexpr int kMaxFontSize = 999;
    // Copies of each label at most: the printout repeats each label rather
    // than keeping its copies, but every copy is laid out and printed.
    static constexpr int kMaxCopies = 9999;

    StruStampaEtichette() = default;
    StruStampaEtichette(const StruStampaEtichette&) = default;
    StruStampaEtichette& operator=(const StruStampaEtichette&) = default;
    ~StruStampaEtichette() override = default;

    void Load(const ContCampo& bag, int keyBase) override;
    void Save(ContCampo& bag, int keyBase) override;

    // The arrangement.
    const ContCampo& GetArrangement() const { return arrangement_; }
    void SetArrangement(const ContCampo& arrangement) { arrangement_ = arrangement; }
    // Appends at the highest key + 1.
    void AppendCode(int code);
    void RemoveLastCode();
    void ClearArrangement() { arrangement_ = ContCampo(); }
    // The codes in order: from key 1 while a code is not 0, at most kMaxCodes.
    std::vector<int> ArrangementCodes() const;

    // The label of one table row: lines under keys 10, 11 ...; always true.
    bool ComposeLabel(const ODTabDati& table, int row, ContCampo& label) const;
    // The labels of the table's rows, one per row (empty rows skipped; the
    // printout repeats each as Copies() says); false with message 7226 when
    // the arrangement holds no code.
    bool BuildLabels(const ODTabDati& table, ListaContCampo& labels) const;

    // Counts and sizes as the printout uses them: at least 1 (0 for the
    // minimum size), at most kMaxFontSize for sizes.
    int Across() const;
    int Down() const;
    int BaseSize() const;
    int MinimumSize() const;
    // 1 to kMaxCopies.
    int Copies() const;

    bool centreHorizontally = true;
    bool centreVertically = true;
    bool reduceToFit = true;
    int baseSize = 12;
    int minimumSize = 8;
    bool landscape = false;
    int labelsAcross = 3;
    int labelsDown = 8;
    int startRow = 0;
    int startColumn = 0;
    int copies = 1;
    bool selectedRowsOnly = false;
    int firstSelectedRow = -1;
    int lastSelectedRow = -1;
    bool warnTooLong = true;
    double pageMarginRight = 0;
    double pageMarginLeft = 0;
    double pageMarginTop = 0;
    double pageMarginBottom = 0;
    double labelMarginRight = 10;
    double labelMarginLeft = 10;
    double labelMarginTop = 10;
    double labelMarginBottom = 10;

private:
    ContCampo arrangement_;
};
