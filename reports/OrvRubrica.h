#pragma once
// The logic of the address book and label files (group 400): one table of
// addresses or label texts (unit 100) whose rows print as labels. The file
// keeps two label layouts, each a layout bag and an arrangement bag, in its
// parameter rows "RUBR" / "ETIC1" and "ETIC2".
//
// Variants: 0 "Labels to be composed" (no columns of its own, no
// arrangement), 1 labels with the fields Field1-Field9, 2 address labels.

#include "core/ContCampo.h"
#include "document/OrvAction.h"

#include <memory>

class ColonnaList;
class NewFileDescriptor;
class ODTabDati;
class OrvCartella;
class StruStampaEtichette;

class OrvRubrica : public OrvAction {
public:
    static constexpr int kTableId = 100;
    // Commands and popup of the window (menu 7210 "Label&1").
    static constexpr int kCmdPrintLabel1 = 7200;
    static constexpr int kCmdPrintLabel2 = 7201;
    static constexpr int kMenuLabels = 7210;
    static constexpr int kCaptionLabels = 7211;
    // Columns.
    static constexpr int kColumnCode1 = 1000;
    static constexpr int kColumnCode2 = 1001;
    static constexpr int kColumnCode3 = 1002;
    static constexpr int kColumnErrors = 1050;
    static constexpr int kColumnAcronym = 1010;
    // Views.
    static constexpr int kSelectView = 10;
    static constexpr int kCompleteView = 2;
    // The bags in the order the old versions' conversions hand them over.
    enum Bag { kLayout1 = 0, kArrangement1 = 1, kLayout2 = 2, kArrangement2 = 3, kBagCount = 4 };
    // Texts.
    static constexpr int kTextTooLong = 7222;
    static constexpr int kTextProgram = 3201;
    static constexpr int kTextPrinter = 9835;

    OrvRubrica(OrvCartella* document, const NewFileDescriptor& descriptor, int variant);
    ~OrvRubrica() override;

    int GetVariant() const { return variant_; }
    void SetVariant(int variant) { variant_ = variant; }
    // The table; null until created or bound.
    ODTabDati* GetTable() const { return table_; }
    ContCampo& GetBag(Bag bag) { return bags_[bag]; }
    const ContCampo& GetBag(Bag bag) const { return bags_[bag]; }

    // The table of a new file of the variant, with one empty row.
    static std::unique_ptr<ODTabDati> BuildTable(OrvCartella* document, int variant);
    // The arrangement a new file of the variant starts with.
    static ContCampo DefaultArrangement(int variant);

    // Layout n (0 or 1) with defaults, loaded from its bags with its arrangement.
    void GetLayout(int n, StruStampaEtichette& out) const;
    // Stores layout n into its bags; true (and the document marked modified)
    // when either bag changed.
    bool StoreLayout(int n, StruStampaEtichette& layout);

    // The label print flow of layout n (0 or 1).
    bool PrintLabels(int n);
    // The sheet on layout (stored into it on OK or Print), then the labels
    // to the preview or the printer. again: the preview asked for the sheet
    // once more.
    bool ShowLabelSheet(StruStampaEtichette& layout, bool& again);
    // Empties the table's column 1050 as one undo step "Edit"; false when no
    // row held a value there.
    bool ClearErrorColumn(ODTabDati& table);

    // OrvAction.
    bool Find(int commandId, bool enableQuery, bool& enabled) override;
    bool CreateTables() override;
    void NormalizeCellText(int tableId, int column, CStringW& text) override;
    void CellEdited(int tableId, int row, int column, const CStringW& text) override;
    int GetMenuResource(int index) override;
    int GetMenuCaption(int index) override;
    bool MergeFrom(OrvCartella* other) override;
    void LoadKindSettings() override;
    void SaveKindSettings() override;
    bool BindTables() override;
    // A version-2.02 address book (OrvRubricaVersion2.cpp): the old rows
    // kept as they are, every old column renumbered as a user column.
    bool ConvertVersion2Document(OrvCartella& old, const ContCampo& documentBag, int& failedTable) override;
    // Files of versions 3.00 and 4.00 (OrvRubricaOldVersions.cpp): the label
    // layouts they kept in base-data records 11 to 14, with the column
    // numbers of the arrangements in the current ranges.
    void RenumberOldColumnIds(ContCampo* bags) override;
    void ConvertOldSettings(int version, const ContCampo* bags, OrvCartella& old,
                            const RigaList* oldParams) override;
    void FinishOldConversion300() override;
    bool ConvertOldLayouts400(OrvCartella& templateDocument) override;

private:
    void ResetBags();

    ODTabDati* table_ = nullptr;
    ContCampo bags_[kBagCount];
    int variant_ = 0;
};
