#pragma once
// Create new file (dialog 4018): a group of applications, an application
// (the file kind) and an example of the chosen country, or the blank file.
// The country is stored in the settings as soon as it is chosen, also when
// the dialog is then cancelled. A double click on any list closes it with
// what is selected.

#include "app/frame/OrvDialogWindow.h"
#include "core/ListaContCampo.h"
#include "document/FileTypeTriple.h"

class ProgramSettings;
class TLComboBox;
class TLListBox;

class DlgOrvCartellaScegliNuova : public OrvDialogWindow {
    Q_OBJECT
public:
    static constexpr int kDialogId = 4018;
    static constexpr int kHelpTopic = 2202;
    static constexpr int kControlGroups = 20;
    static constexpr int kControlApplications = 21;
    static constexpr int kControlExamples = 22;
    static constexpr int kControlCountries = 23;

    // settings: where the country choice is kept (not owned).
    DlgOrvCartellaScegliNuova(QWidget* parent, ProgramSettings& settings);

    // The rows LoadTemplateLists read; set before the dialog runs.
    ListaContCampo templates;
    // The user's locale identifier, whose language stands in for a missing country.
    int userLanguage = 0;

    FileTypeTriple GetFileType() const { return fileType_; }
    // Empty for the blank-file row.
    CStringW GetExampleName() const { return example_; }
    CStringW GetCountryCode() const { return country_; }

protected:
    void SetupWindow() override;

private:
    void SelectCountry();
    void GroupChanged();
    void ApplicationChanged();
    void ExampleChanged();
    void CountryChanged();

    ProgramSettings& settings_;
    ListaContCampo groups_;
    ListaContCampo applications_;
    ListaContCampo examples_;
    ListaContCampo countries_;
    int group_ = 0;
    FileTypeTriple fileType_;
    CStringW example_;
    CStringW country_;
    TLListBox* groupList_;
    TLListBox* applicationList_;
    TLListBox* exampleList_;
    TLComboBox* countryCombo_;
};
