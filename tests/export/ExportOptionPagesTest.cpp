// The export option pages without windows: what each page shows at setup,
// the HTML options page's enabling, the file choosers and what the pages
// store.
#include "ExportSheetSupport.h"

#include "core/LangString.h"
#include "export/ConvertToPage.h"
#include "export/ConvertTo_Parametri.h"
#include "export/DlgConvertToHtml_Options.h"
#include "export/Dlg_ConvertTo_IncludeBase.h"

using namespace exporttest;

namespace {

class ExportOptionPagesTest : public ExportSheetFixture {
protected:
    std::unique_ptr<ConvertToPage> Page(int dialogId, ConvertTo_Parametri& options) {
        std::unique_ptr<ConvertToPage> page = ConvertToPage::Make(dialogId, document, &options);
        EXPECT_NE(page, nullptr) << dialogId;
        return page;
    }
    // Looks up a control by id. A missing id is reported with the page's dialog id, and the lookup
    // then returns a function-local static default Control, so the caller's field checks compare
    // against default values instead of dereferencing null.
    static const ConvertToPage::Control& Control(const ConvertToPage& page, int id) {
        const ConvertToPage::Control* control = page.Find(id);
        EXPECT_NE(control, nullptr) << page.GetDialogId() << ": control " << id;
        static const ConvertToPage::Control none;
        return control ? *control : none;
    }
};

// For each of the three dialogs, box 26 mirrors selectionOnly. Unset, it shows unchecked and
// disabled, so it cannot be turned on. Set, it shows checked and enabled, so it can be cleared,
// and SaveToOptions writes the cleared state back. Setting hideSelection hides it.
TEST_F(ExportOptionPagesTest, TheSelectionBoxCanOnlyBeClearedAndIsHiddenOnRequest) {
    for (const int dialogId : {4040, 4042, 4043}) {
        // The options type follows the dialog id: 4040 gives 1, 4042 gives 2 and 4043 gives 3, the
        // same pairs the chooser cases use.
        const int type = dialogId == 4040 ? 1 : dialogId == 4042 ? 2 : 3;
        ConvertTo_Parametri whole(type);
        std::unique_ptr<ConvertToPage> page = Page(dialogId, whole);
        page->SetupWindow();
        EXPECT_FALSE(Control(*page, 26).checked) << dialogId;
        EXPECT_FALSE(Control(*page, 26).enabled) << dialogId;
        EXPECT_TRUE(Control(*page, 26).visible) << dialogId;

        ConvertTo_Parametri selected(type);
        selected.selectionOnly = true;
        // Reassigning page destroys the previous page; the new one reads `selected`, not `whole`.
        page = Page(dialogId, selected);
        page->SetupWindow();
        EXPECT_TRUE(Control(*page, 26).checked) << dialogId;
        EXPECT_TRUE(Control(*page, 26).enabled) << dialogId;
        page->SetChecked(26, false);
        page->SaveToOptions();
        EXPECT_FALSE(selected.selectionOnly) << dialogId;

        // `selected` is reused after SaveToOptions cleared its selectionOnly; only visibility is
        // checked on this page.
        page = Page(dialogId, selected);
        // Set before SetupWindow, so the setup already sees it.
        page->hideSelection = true;
        page->SetupWindow();
        EXPECT_FALSE(Control(*page, 26).visible) << dialogId;
    }
}

// Round-trips fields through three dialog pages and the include page. SetupWindow copies option
// fields into controls, SetText and SetChecked change the controls, and SaveToOptions copies them
// back.
TEST_F(ExportOptionPagesTest, EveryPageShowsAndStoresItsFields) {
    ConvertTo_Parametri options(1);
    // Quotes and a non-ASCII letter must reach the edit unchanged, without escaping.
    options.outputFile = Utf8ToText("out \"q\" é.html");
    options.header1 = Utf8ToText("h1");
    options.header3 = Utf8ToText("h3");
    options.displayFile = false;
    std::unique_ptr<ConvertToPage> page = Page(4040, options);
    page->SetupWindow();
    EXPECT_EQ(TextToUtf8(Control(*page, 20).text), "out \"q\" é.html");
    EXPECT_EQ(TextToUtf8(Control(*page, 21).text), "h1");
    EXPECT_EQ(TextToUtf8(Control(*page, 23).text), "h3");
    // displayFile false shows box 31 unchecked; the box is checked below and the field must come
    // back true.
    EXPECT_FALSE(Control(*page, 31).checked);
    // Texts are taken as typed: empty, very long, quotes and non-ASCII alike.
    const CStringW longName = Utf8ToText(std::string(10000, 'n'));
    page->SetText(20, longName);
    // Control 22 is emptied and header2 is then found without text, just as 20, 21 and 23 show
    // outputFile, header1 and header3.
    page->SetText(22, CStringW());
    // Leading and trailing spaces survive, because SaveToOptions does not trim.
    page->SetText(21, Utf8ToText("  ü \"x\"  "));
    page->SetChecked(31, true);
    // Only this call checks SaveToOptions's result; the later calls ignore it.
    EXPECT_TRUE(page->SaveToOptions());
    EXPECT_TRUE(options.outputFile == longName);
    EXPECT_EQ(TextToUtf8(options.header1), "  ü \"x\"  ");
    EXPECT_FALSE(options.header2.HasText());
    EXPECT_TRUE(options.displayFile);

    ConvertTo_Parametri excel(3);
    page = Page(4043, excel);
    page->SetupWindow();
    // Fresh type 3 options start with 70 unchecked and 73 checked. Box 70 feeds cellNames; after
    // 71 to 73 are cleared, tableNames, useXmlNames and protectTables all read false.
    EXPECT_FALSE(Control(*page, 70).checked);
    EXPECT_TRUE(Control(*page, 73).checked);
    page->SetChecked(70, true);
    page->SetChecked(71, false);
    page->SetChecked(72, false);
    page->SetChecked(73, false);
    page->SaveToOptions();
    EXPECT_TRUE(excel.cellNames);
    EXPECT_FALSE(excel.tableNames);
    EXPECT_FALSE(excel.useXmlNames);
    EXPECT_FALSE(excel.protectTables);

    ConvertTo_Parametri xml(2);
    page = Page(4042, xml);
    page->SetupWindow();
    // A style sheet name whose file does not exist is stored as typed, so saving does not check
    // the file.
    page->SetText(32, Utf8ToText("missing.xsl"));
    page->SetChecked(62, true);
    page->SetChecked(61, true);
    page->SaveToOptions();
    EXPECT_EQ(TextToUtf8(xml.styleSheet), "missing.xsl");
    EXPECT_TRUE(xml.visibleColumnsOnly);
    EXPECT_TRUE(xml.includeViewList);

    // The include page shows its two boxes from their fields.
    for (const bool on : {false, true}) {
        // Each value of `on` is tried, with the two fields opposite each other, so swapped boxes
        // would fail one of the runs.
        ConvertTo_Parametri whole(2);
        whole.includeFileInfo = on;
        whole.recheckFirst = !on;
        // The include page is built straight from the options, with no dialog id and no document.
        Dlg_ConvertTo_IncludeBase include(&whole);
        include.SetupWindow();
        EXPECT_EQ(Control(include, 26).checked, on);
        EXPECT_EQ(Control(include, 27).checked, !on);
        // SetupWindow only reads the options: both fields keep their values.
        EXPECT_EQ(whole.includeFileInfo, on);
        EXPECT_EQ(whole.recheckFirst, !on);
    }
}

// Control 50 (useStyleSheet) gates 51 and the external group, and control 51 (builtInStyleSheet)
// gates the five external controls. Command(id) stores the page's controls into the options and
// reapplies the enabling.
TEST_F(ExportOptionPagesTest, TheStyleSheetChoiceStoresThePageAndEnablesFromTheOptions) {
    // The controls that are enabled only while the predefined sheet is off.
    const int kExternal[] = {53, 54, 55, 56, 57};
    ConvertTo_Parametri options(1);
    options.styleSheet = Utf8ToText("mine.css");
    DlgConvertToHtml_Options page(document, &options);
    page.SetupWindow();
    // The predefined sheet keeps the external group off even with a file name.
    EXPECT_TRUE(Control(page, 51).enabled);
    for (const int id : kExternal)
        EXPECT_FALSE(Control(page, id).enabled) << id;

    // The box state is changed first, then Command(51) acts as the click: it stores the state and
    // reenables the controls.
    page.SetChecked(51, false);
    page.Command(51);
    EXPECT_FALSE(options.builtInStyleSheet);
    for (const int id : kExternal)
        EXPECT_TRUE(Control(page, id).enabled) << id;

    // Clearing 50 stores every control of the page, not only the box clicked.
    page.SetText(55, Utf8ToText("other.css"));
    // Control 60 feeds tableBorder; it is checked below as a sign that the whole page was stored.
    page.SetChecked(60, false);
    page.SetChecked(50, false);
    page.Command(50);
    EXPECT_FALSE(options.useStyleSheet);
    EXPECT_EQ(TextToUtf8(options.styleSheet), "other.css");
    EXPECT_FALSE(options.tableBorder);
    // With useStyleSheet off, 51 and the external group are all disabled, whatever state 51 holds.
    EXPECT_FALSE(Control(page, 51).enabled);
    for (const int id : kExternal)
        EXPECT_FALSE(Control(page, id).enabled) << id;
}

// Each case gives a page, an options type, a browse button, the edit it fills, the language string
// ids of the expected filter and default extension, and whether a save dialog is expected. Three
// scripted answers follow: a name inside the folder, a name outside it, and a cancel.
TEST_F(ExportOptionPagesTest, ChoosersOfferTheirFiltersAndStoreNamesInsideTheFolderRelative) {
    const std::string outside = "/tmp/elsewhere/site.css";
    const struct {
        int dialogId;
        int type;
        int button;
        int edit;
        int filter;
        int extension;
        bool save;
    } kCases[] = {
        {4043, 3, 28, 20, 3433, 3434, true},  {4042, 2, 28, 20, 3433, 3434, true},
        {4040, 1, 28, 20, 3431, 3432, true},  {4040, 2, 28, 20, 3433, 3434, true},
        {4041, 1, 56, 55, 3435, 3436, false}, {4042, 2, 33, 32, 3437, 3438, false},
    };
    for (const auto& c : kCases) {
        ConvertTo_Parametri options(c.type);
        // Turned off before setup, so a page that gates its style sheet controls on this field
        // leaves them enabled.
        options.builtInStyleSheet = false;
        std::unique_ptr<ConvertToPage> page = Page(c.dialogId, options);
        page->SetupWindow();
        page->SetText(c.edit, Utf8ToText("start.name"));
        // Drops the dialogs recorded by earlier cases, so the size and front() checks refer to
        // this case only.
        prompts.fileDialogs.clear();
        // A choice under the folder that Path resolves comes back into the edit as the relative
        // name "sub/chosen.file"; the absolute one outside stays absolute.
        prompts.ScriptFile(Path("sub/chosen.file"));
        prompts.ScriptFile(Utf8ToText(outside));
        prompts.ScriptFileCancel();
        page->Command(c.button);
        EXPECT_EQ(TextToUtf8(Control(*page, c.edit).text), "sub/chosen.file") << c.dialogId;
        page->Command(c.button);
        EXPECT_EQ(TextToUtf8(Control(*page, c.edit).text), outside) << c.dialogId;
        page->Command(c.button);
        EXPECT_EQ(TextToUtf8(Control(*page, c.edit).text), outside)
            << c.dialogId << ": Cancel keeps the edit";
        ASSERT_EQ(prompts.fileDialogs.size(), 3u) << c.dialogId;
        const PromptService::FileChoice& first = prompts.fileDialogs.front();
        // Only the first recorded dialog is checked for filter, extension and kind; all three come
        // from the same button.
        EXPECT_TRUE(first.filter == LoadLangString(c.filter)) << c.dialogId << "/" << c.button;
        EXPECT_TRUE(first.defaultExtension == LoadLangString(c.extension)) << c.dialogId << "/" << c.button;
        EXPECT_EQ(first.save, c.save) << c.dialogId;
        // askBeforeOverwrite is off for save dialogs too.
        EXPECT_FALSE(first.askBeforeOverwrite) << c.dialogId;
        // Output and CSS start from the name resolved in the document's folder, XSLT as typed.
        const std::string start = c.edit == 32 ? "start.name" : TextToUtf8(Path("start.name"));
        // The initial file comes from the edit as it was before the first click, "start.name".
        EXPECT_EQ(TextToUtf8(first.initialFile), start) << c.dialogId;
    }
}

} // namespace
