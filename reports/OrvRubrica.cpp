/*
 * Sets up and serves the address book document kind. It builds the data table in one of three
 * forms: with nine progressive text columns for variant 1, with named address columns and an
 * acronym key for variant 2, or with no further columns otherwise. It binds to that table when the
 * document is reopened and answers the two label print commands. Two label setups are kept as four
 * ContCampo bags, a layout and an arrangement for each. The bags are reset at construction, loaded
 * from and saved to the document's parameter rows, and exchanged with StruStampaEtichette through
 * GetLayout and StoreLayout.
 */
#include "reports/OrvRubrica.h"

#include "accounting/AccountingSchemas.h"
#include "document/ColonnaList.h"
#include "document/FieldTypeInfo.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/SystemColumns.h"
#include "document/TipoVisteList.h"
#include "reports/StruStampaEtichette.h"

namespace {

using S = AccountingSchemas;

// Every text column made by Text() takes at most this many characters.
constexpr int kTextMaxLength = 1024;
constexpr int kNamesData = 7230;
constexpr int kNamesLabels = 7235;
constexpr int kNamesAddresses = 7265;
constexpr int kNamesSelectView = 7237;

// This is the section of the parameter rows that holds both label setups, and the two keys used
// within each setup's group.
const char16_t kSection[] = u"RUBR";
const char16_t kLayoutKey[] = u"ccStampa";
const char16_t kArrangementKey[] = u"ccDisposizioneCampi";

FieldTypeInfo Text() {
    FieldTypeInfo type(FieldTypeInfo::kString);
    type.MaxLength = kTextMaxLength;
    return type;
}

void Append(const SchemaOptions& options, ColonnaList& out, int textId, int column, const FieldTypeInfo& type,
            int width, bool hidden) {
    // A hidden column gets the kHidden flag. It shows only in views that set it visible again, as
    // BuildTable does for the select and complete views.
    out.InsertColumn(S::MakeColumn(options, textId, column, type, width, hidden ? S::kHidden : 0), -1);
}

void AddCodeColumns(const SchemaOptions& options, ColonnaList& out) {
    // All four columns start hidden. The select view shows code 1, code 2 and errors; the complete
    // view shows those three plus 1010, 1030 and 1031.
    Append(options, out, 7238, OrvRubrica::kColumnCode1, Text(), 150, true);
    Append(options, out, 7239, OrvRubrica::kColumnCode2, Text(), 150, true);
    Append(options, out, 7240, OrvRubrica::kColumnCode3, Text(), 150, true);
    Append(options, out, 7241, OrvRubrica::kColumnErrors, Text(), 150, true);
}

void AddProgressiveColumns(const SchemaOptions& options, ColonnaList& out) {
    // Columns 1010 to 1018 take texts 7251 to 7259, each text id at the same offset as its column.
    for (int i = 0; i < 9; ++i)
        Append(options, out, 7251 + i, 1010 + i, Text(), 400, false);
}

void AddAddressColumns(const SchemaOptions& options, ColonnaList& out) {
    const FieldTypeInfo text = Text();
    const FieldTypeInfo date(FieldTypeInfo::kDate);
    const FieldTypeInfo amount = S::DocAmountType(options);
    struct Entry {
        int column;
        int textId;
        const FieldTypeInfo* type;
        int width;
    };
    // Entries are added in this order rather than by column number, so 1024 comes second and 1037
    // comes before 1023. Only 1027 and 1028 are dates and only 1035 and 1036 are amounts; a null
    // type means the shared text type.
    const Entry entries[] = {
        {1010, 7266, nullptr, 250}, {1024, 7271, nullptr, 250}, {1011, 7272, nullptr, 250},
        {1012, 7273, nullptr, 450}, {1014, 7274, nullptr, 450}, {1015, 7275, nullptr, 450},
        {1016, 7276, nullptr, 450}, {1017, 7277, nullptr, 150}, {1018, 7278, nullptr, 250},
        {1019, 7280, nullptr, 100}, {1020, 7279, nullptr, 250}, {1022, 7281, nullptr, 250},
        {1037, 7283, nullptr, 250}, {1023, 7282, nullptr, 250}, {1026, 7288, nullptr, 250},
        {1029, 7289, nullptr, 250}, {1030, 7286, nullptr, 250}, {1031, 7287, nullptr, 250},
        {1027, 7290, &date, 250},   {1028, 7291, &date, 250},   {1035, 7292, &amount, 250},
        {1036, 7293, &amount, 250}, {1040, 7294, nullptr, 250}, {1041, 7295, nullptr, 250},
        {1042, 7296, nullptr, 250}, {1025, 7284, nullptr, 150}, {1021, 7285, nullptr, 500},
    };
    for (const Entry& e : entries) {
        // The key column and the tax numbers show in the complete view only.
        const bool hidden = e.column == 1010 || e.column == 1030 || e.column == 1031;
        Append(options, out, e.textId, e.column, e.type ? *e.type : text, e.width, hidden);
    }
}

CStringW LayoutGroup(int n) {
    // Setup 0 uses group ETIC1, and any other n uses ETIC2.
    return CStringW(n == 0 ? u"ETIC1" : u"ETIC2");
}

} // namespace

OrvRubrica::OrvRubrica(OrvCartella* document, const NewFileDescriptor& descriptor, int variant)
    : OrvAction(document, &descriptor), variant_(variant) {
    // A null document is accepted: the bags are still reset, but CreateTables later returns false.
    if (document) {
        document->SetMainTableId(kTableId);
        document->SetKindCode(OrvCartella::kKindAddressBook);
    }
    ResetBags();
}

// The table belongs to the document.
OrvRubrica::~OrvRubrica() = default;

void OrvRubrica::ResetBags() {
    // Each layout bag is cleared and then filled with a default StruStampaEtichette saved at index
    // 0, so loading a layout before any settings are read gives the defaults. The arrangement bags
    // are left empty.
    for (const Bag layout : {kLayout1, kLayout2}) {
        StruStampaEtichette defaults;
        bags_[layout] = ContCampo();
        defaults.Save(bags_[layout], 0);
    }
    bags_[kArrangement1] = ContCampo();
    bags_[kArrangement2] = ContCampo();
}

// Variant 1 puts columns 1010 to 1018 one per line, which is 9 columns and 8 returns, 17 codes in
// all. Variant 2 pairs 1011 with 1012 and 1017 with 1018, each pair separated by a space, and ends
// with a return after 1020. Any other variant gives an empty arrangement.
ContCampo OrvRubrica::DefaultArrangement(int variant) {
    StruStampaEtichette layout;
    if (variant == 1) {
        for (int column = 1010; column <= 1018; ++column) {
            if (column > 1010) layout.AppendCode(StruStampaEtichette::kCodeReturn);
            layout.AppendCode(column);
        }
    } else if (variant == 2) {
        const int space = StruStampaEtichette::kCodeSpace;
        const int ret = StruStampaEtichette::kCodeReturn;
        for (const int code : {1024, ret, 1011, space, 1012, ret, 1014, ret, 1015, ret, 1016, ret, 1017,
                               space, 1018, ret, 1020, ret})
            layout.AppendCode(code);
    }
    return layout.GetArrangement();
}

std::unique_ptr<ODTabDati> OrvRubrica::BuildTable(OrvCartella* document, int variant) {
    SchemaOptions options;
    // Without a document, the schema keeps the language default of SchemaOptions.
    if (document) options.language = document->GetBaseData().LangID_current;
    auto table = std::make_unique<ODTabDati>(document, kTableId);
    // These names are set for every variant and then replaced for variants 1 and 2.
    table->SetNamesFromString(kNamesData);
    ColonnaList base;
    base.SetViewNamesFromString(S::kBaseViewText, options.language, true);
    base.SetSystemView(true);
    AddSystemColumns(options.language, base);
    AddCodeColumns(options, base);
    if (variant == 2) {
        table->SetNamesFromString(kNamesAddresses);
        AddAddressColumns(options, base);
    } else if (variant == 1) {
        table->SetNamesFromString(kNamesLabels);
        AddProgressiveColumns(options, base);
    }
    // Views are derived in a chain: view 1 from the base columns, and the select and complete
    // views each from view 1. Both start with view 1's hidden columns and then show their own.
    ColonnaList view1 = S::MakeView(options, base, TipoVisteList::kBaseView, S::kBaseViewText);
    ColonnaList view10 = S::MakeView(options, view1, kSelectView, kNamesSelectView);
    S::SetColumnsVisible(view10, {kColumnCode1, kColumnCode2, kColumnErrors}, true);
    ColonnaList view2 = S::MakeView(options, view1, kCompleteView, S::kCompleteViewText);
    S::SetColumnsVisible(view2, {1010, 1030, 1031, kColumnCode1, kColumnCode2, kColumnErrors}, true);
    TipoVisteList& views = table->GetViews();
    views.SetView(view1);
    views.SetView(view10);
    views.SetView(view2);
    // The base view is made current, so a new table opens with the code and error columns hidden.
    views.SetCurrentView(TipoVisteList::kBaseView);
    if (variant == 2) table->SetKeyColumn(kColumnAcronym);
    table->SetSaveRows(true);
    table->SetShown(true);
    // One empty row is added and the modified flag is cleared afterwards, so a new document starts
    // with a row to type in but is not marked as changed.
    table->AppendEmptyRow();
    table->SetModified(false);
    return table;
}

bool OrvRubrica::CreateTables() {
    OrvCartella* document = GetDocument();
    if (!document) return false;
    std::unique_ptr<ODTabDati> table = BuildTable(document, variant_);
    // Only variants 1 and 2 get default arrangements, and both setups get the same one; other
    // variants keep the empty bags from ResetBags.
    if (variant_ == 1 || variant_ == 2) {
        bags_[kArrangement1] = DefaultArrangement(variant_);
        bags_[kArrangement2] = bags_[kArrangement1];
    }
    table_ = table.get();
    // table_ is taken before the table moves to the document and is cleared if AddUnit reports
    // failure; CreateTables returns true in either case.
    if (!document->AddUnit(std::move(table))) table_ = nullptr;
    return true;
}

// Label command 1 prints setup 0 and command 2 prints setup 1. When the call only asks whether
// they are enabled, both are always enabled. Other commands go to OrvAction.
bool OrvRubrica::Find(int commandId, bool enableQuery, bool& enabled) {
    if (commandId != kCmdPrintLabel1 && commandId != kCmdPrintLabel2)
        return OrvAction::Find(commandId, enableQuery, enabled);
    if (enableQuery)
        enabled = true;
    else
        (void)PrintLabels(commandId == kCmdPrintLabel1 ? 0 : 1);
    return true;
}

void OrvRubrica::NormalizeCellText(int /*tableId*/, int /*column*/, CStringW& /*text*/) {}

void OrvRubrica::CellEdited(int /*tableId*/, int /*row*/, int /*column*/, const CStringW& /*text*/) {}

// Only menu index 0 exists; any other index gives 0, as GetMenuCaption does too.
int OrvRubrica::GetMenuResource(int index) {
    return index == 0 ? kMenuLabels : 0;
}

int OrvRubrica::GetMenuCaption(int index) {
    return index == 0 ? kCaptionLabels : 0;
}

bool OrvRubrica::MergeFrom(OrvCartella* /*other*/) {
    return true;
}

// Each bag is replaced only when its parameter row is found, so a missing row keeps whatever the
// bag already held.
void OrvRubrica::LoadKindSettings() {
    const OrvCartella* document = GetDocument();
    const RigaList* params = document ? document->GetParamRows() : nullptr;
    if (!params) return;
    for (int n = 0; n < 2; ++n) {
        const Bag bags[] = {n == 0 ? kLayout1 : kLayout2, n == 0 ? kArrangement1 : kArrangement2};
        const CStringW keys[] = {CStringW(kLayoutKey), CStringW(kArrangementKey)};
        for (int i = 0; i < 2; ++i) {
            ContCampo bag;
            if (params->GetParamRow(bag, CStringW(kSection), LayoutGroup(n), keys[i])) bags_[bags[i]] = bag;
        }
    }
}

// All four bags are written under the same section, groups and keys that LoadKindSettings reads.
void OrvRubrica::SaveKindSettings() {
    OrvCartella* document = GetDocument();
    RigaList* params = document ? document->GetParamRows() : nullptr;
    if (!params) return;
    for (int n = 0; n < 2; ++n) {
        params->SetParamRow(bags_[n == 0 ? kLayout1 : kLayout2], CStringW(kSection), LayoutGroup(n),
                            CStringW(kLayoutKey));
        params->SetParamRow(bags_[n == 0 ? kArrangement1 : kArrangement2], CStringW(kSection), LayoutGroup(n),
                            CStringW(kArrangementKey));
    }
}

bool OrvRubrica::BindTables() {
    OrvCartella* document = GetDocument();
    // Binding looks up an existing table by id rather than creating one; it fails when there is no
    // document or no such table.
    table_ = document ? document->GetTable(kTableId) : nullptr;
    return table_ != nullptr;
}

void OrvRubrica::GetLayout(int n, StruStampaEtichette& out) const {
    // out is reset first, so any field that Load does not set comes from the defaults rather than
    // from out's previous value.
    out = StruStampaEtichette();
    out.Load(bags_[n == 0 ? kLayout1 : kLayout2], 0);
    out.SetArrangement(bags_[n == 0 ? kArrangement1 : kArrangement2]);
}

bool OrvRubrica::StoreLayout(int n, StruStampaEtichette& layout) {
    ContCampo saved;
    layout.Save(saved, 0);
    ContCampo& layoutBag = bags_[n == 0 ? kLayout1 : kLayout2];
    ContCampo& arrangementBag = bags_[n == 0 ? kArrangement1 : kArrangement2];
    // The layout is saved into a fresh bag, and it and the arrangement are compared with the
    // stored bags before those are overwritten. The document is marked modified only on a change,
    // and the result says whether one was found.
    const bool changed = !saved.Equals(layoutBag) || !layout.GetArrangement().Equals(arrangementBag);
    layoutBag = saved;
    arrangementBag = layout.GetArrangement();
    if (changed && GetDocument()) GetDocument()->SetModified(true);
    return changed;
}
