/*
 * Fills three dependent lists and a country combo for creating a new file: the groups, then the
 * file kinds of the selected group, then the examples of the selected kind and country. Each
 * change cascades downward: GroupChanged refills the applications and calls ApplicationChanged,
 * which refills the examples and calls ExampleChanged, so group_, fileType_ and example_ follow
 * the visible selection. Refills run under a QSignalBlocker so filling a list does not fire its
 * own handler; the next step is called once, explicitly, afterwards. SetupWindow picks the country
 * first because ApplicationChanged filters the examples by country_.
 */
#include "app/frame/DlgOrvCartellaScegliNuova.h"

#include "app/frame/DialogControls.h"
#include "app/frame/TLComboBox.h"
#include "app/frame/TLListBox.h"
#include "core/ContCampo.h"
#include "core/LanguageIds.h"
#include "document/FileKinds.h"
#include "services/ProgramSettings.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kGroupLabel = 101;
constexpr int kApplicationLabel = 102;
constexpr int kExampleLabel = 103;
// How many ';'-separated codes of each country key are compared with the wanted code.
constexpr int kCodesCompared = 4;

// The key column of the row at index, or an empty text when GetAt finds no such row.
CStringW KeyAt(const ListaContCampo& rows, int index) {
    ContCampo row;
    CStringW key;
    if (rows.GetAt(index, row)) row.GetText(DialogControls::kKeyKey, key);
    return key;
}

// Works on its own copy, so the caller's text is unchanged.
CStringW Upper(CStringW text) {
    text.MakeUpper();
    return text;
}

// Two characters, padded with blanks or cut.
CStringW FirstTwo(const CStringW& code) {
    CStringW two;
    for (unsigned i = 0; i < 2; ++i)
        two += i < code.GetLength() ? code.GetAt(i) : u' ';
    return two;
}

} // namespace

// userLanguage starts as the user's locale; the creator may overwrite it before the dialog runs,
// since SelectCountry reads it only in SetupWindow.
DlgOrvCartellaScegliNuova::DlgOrvCartellaScegliNuova(QWidget* parent, ProgramSettings& settings)
    : OrvDialogWindow(parent, kDialogId), userLanguage(GetUserLocaleId()), settings_(settings),
      groupList_(new TLListBox(this, kControlGroups)),
      applicationList_(new TLListBox(this, kControlApplications)),
      exampleList_(new TLListBox(this, kControlExamples)),
      countryCombo_(new TLComboBox(this, kControlCountries, false)) {
    helpTopic = kHelpTopic;
    QPushButton* ok = MakeButton(kIdOk, kIdOk);
    // Enter then presses OK.
    ok->setDefault(true);

    auto* lists = new QGridLayout;
    const struct {
        int label;
        QWidget* list;
    } columns[] = {
        {kGroupLabel, groupList_}, {kApplicationLabel, applicationList_}, {kExampleLabel, exampleList_}};
    int column = 0;
    for (const auto& c : columns) {
        lists->addWidget(MakeLabel(c.label, c.list), 0, column);
        lists->addWidget(c.list, 1, column++);
    }
    // The country combo sits under the third column, the examples it filters.
    lists->addWidget(countryCombo_, 2, 2);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(MakeButton(kIdCancel));
    buttons->addWidget(MakeButton(kIdHelp));
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    // Stretch 1 gives the extra width to the lists; the button column keeps its size.
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);

    connect(groupList_, &QListWidget::itemSelectionChanged, this, [this] { GroupChanged(); });
    connect(applicationList_, &QListWidget::itemSelectionChanged, this, [this] { ApplicationChanged(); });
    connect(exampleList_, &QListWidget::itemSelectionChanged, this, [this] { ExampleChanged(); });
    // activated is emitted only for a user's choice, so FillComboWithText in SelectCountry does
    // not run CountryChanged.
    connect(countryCombo_, &QComboBox::activated, this, [this] { CountryChanged(); });
    // The click that started the double click has run the selection's steps.
    for (TLListBox* list : {groupList_, applicationList_, exampleList_})
        connect(list, &QListWidget::itemDoubleClicked, this, [this] { done(kIdOk); });
}

// Order matters: the country is chosen before GroupChanged, because the cascade ends in
// ApplicationChanged, which selects examples by country_.
void DlgOrvCartellaScegliNuova::SetupWindow() {
    SelectCountry();
    ListFileKindGroups(groups_);
    {
        // Silences itemSelectionChanged while filling, so GroupChanged runs once, below, on the
        // complete list.
        const QSignalBlocker quiet(groupList_);
        DialogControls::FillListFromRows(groupList_, groups_, CStringW(), false);
    }
    GroupChanged();
}

// Takes the stored setting if it is a key of countries_; otherwise the first row with an equal
// code, else the first with the same two leading characters, else row 0, else none.
void DlgOrvCartellaScegliNuova::SelectCountry() {
    ListTemplateCountries(templates, countries_);
    CStringW wanted = Upper(settings_.CountryExamples);
    wanted.TrimChar(u' ');
    int chosen = wanted.HasText() ? countries_.FindRow(DialogControls::kKeyKey, wanted) : -1;
    if (chosen < 0) {
        // Only a blank setting falls back to the language; a stored code that is not a key is
        // itself matched against the codes.
        if (!wanted.HasText()) wanted = FirstTwo(GetLanguageAbbreviation(userLanguage));
        int exact = -1, two = -1;
        // Stops at the first exact match; two keeps the earliest two-character match. Example:
        // wanted "DE", keys "AT;DE" then "DE": row 0 matches exactly at its second code and wins.
        for (int i = 0; i < countries_.GetCount() && exact < 0; ++i) {
            const CStringW key = Upper(KeyAt(countries_, i));
            for (int field = 1; field <= kCodesCompared; ++field) {
                CStringW code;
                key.GetField(unsigned(field - 1), u';', code);
                code.TrimChar(u' ');
                // Blank codes are skipped, so they never count as a match of either kind.
                if (!code.HasText()) continue;
                if (code == wanted) {
                    exact = i;
                    break;
                }
                if (two < 0 && FirstTwo(code) == FirstTwo(wanted)) two = i;
            }
        }
        // -1 only when countries_ is empty.
        chosen = exact >= 0 ? exact : two >= 0 ? two : (countries_.GetCount() > 0 ? 0 : -1);
    }
    country_ = KeyAt(countries_, chosen);
    DialogControls::FillComboWithText(countryCombo_, countries_, country_, false);
    // Written back even when the setting was replaced by a language match, so it then holds the
    // chosen key.
    settings_.CountryExamples = country_;
}

void DlgOrvCartellaScegliNuova::GroupChanged() {
    // group_ is the selected group's key read as a number.
    group_ = KeyAt(groups_, groupList_->GetCurSel()).ToInt();
    // Cleared before AddFileTypesOfGroup fills it with the new group's kinds.
    applications_.RemoveAll();
    AddFileTypesOfGroup(group_, applications_);
    {
        const QSignalBlocker quiet(applicationList_);
        DialogControls::FillListFromRows(applicationList_, applications_, CStringW(), false);
    }
    ApplicationChanged();
}

void DlgOrvCartellaScegliNuova::ApplicationChanged() {
    fileType_.Parse(KeyAt(applications_, applicationList_->GetCurSel()));
    // The examples depend on the parsed group, kind and the current country_.
    SelectTemplates(fileType_.GetGroup(), fileType_.GetKind(), country_, templates, examples_);
    {
        const QSignalBlocker quiet(exampleList_);
        // By the first row's key: an empty key would pick the blank-file row.
        DialogControls::FillListFromRows(exampleList_, examples_, KeyAt(examples_, 0), false);
    }
    ExampleChanged();
}

void DlgOrvCartellaScegliNuova::ExampleChanged() {
    // Empty for the blank-file row.
    example_ = KeyAt(examples_, exampleList_->GetCurSel());
}

void DlgOrvCartellaScegliNuova::CountryChanged() {
    country_ = KeyAt(countries_, countryCombo_->GetCurSel());
    // An empty key is not stored, so the setting keeps its last country; the examples are then
    // refilled while group and application stay.
    if (country_.HasText()) settings_.CountryExamples = country_;
    ApplicationChanged();
}
