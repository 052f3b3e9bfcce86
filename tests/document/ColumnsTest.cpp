/*
 * These tests cover three pieces. NameParts splits a ';'-separated language text into name, XML
 * name, header and description, falling back to English. ColumnRecord is covered for construction,
 * Clear, attribute codes, protection and layout copies. ColonnaList is covered for column
 * insertion, lookups, visibility, update and merge, renumbering, free user numbers, widths, sorted
 * copies and copies of whole views. Column and ListOf build columns named "C" plus their number.
 * LanguageFixture swaps the global text source and language-module folder for one test and puts
 * both back.
 */
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/NameParts.h"

#include "core/LanguageModules.h"
#include "core/ProductConstants.h"
#include "core/Utf8.h"
#include "platform/TextSource.h"
#include "tests/core/TestEnvironment.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kGerman = 1031;
constexpr int kDocLinkText = 5101;

std::string S(const CStringW& text) {
    return TextToUtf8(text);
}

CStringW W(const char* utf8) {
    return Utf8ToText(utf8);
}

// An empty name gives "C" plus the number, so Column(7) is named C7.
ColumnRecord Column(int number, const char* name = "", int width = 100) {
    ColumnRecord c(W(name[0] ? name : ("C" + std::to_string(number)).c_str()), number, FieldTypeInfo(),
                   width);
    return c;
}

// Position -1 appends, so the list keeps the order of the numbers given.
ColonnaList ListOf(const std::vector<int>& numbers) {
    ColonnaList list;
    for (int n : numbers)
        list.InsertColumn(Column(n), -1);
    return list;
}

std::vector<int> Numbers(const ColonnaList& list) {
    std::vector<int> out;
    for (int i = 0; i < list.GetCount(); ++i)
        out.push_back(list.ColumnAt(i)->Number);
    return out;
}

// English texts of the current language through fixed texts; a German module
// in a folder of its own. Everything is put back afterwards.
class LanguageFixture {
public:
    // The English source is installed first, before the module file is written and the folder and
    // language are set. The module header carries the program's own version text and the fixed
    // language strings, and the given body follows them.
    LanguageFixture(const std::string& germanBody, std::map<int, std::u16string> english)
        : english_(std::move(english)) {
        previousSource_ = InstallTextSource(&english_);
        std::ofstream(folder_ / "orv5000.deu", std::ios::binary)
            << "orvlang 1\nversion " << TextToUtf8(GetProgramVersionText())
            << "\n[strings]\n1262 Deutsch\n1263 DEU\n1264 1031\n1265 German\n1266 1252\n"
            << germanBody << "\n[end]\n";
        LanguageModules& modules = *GetLanguageModules();
        previousLanguage_ = modules.GetCurrentLanguage();
        modules.SetFolder(W(folder_.Path().c_str()));
        modules.SetCurrentLanguage(NameParts::kEnglish);
    }
    // The destructor undoes the constructor in reverse: it clears the folder, restores the
    // language and reinstalls the earlier source.
    ~LanguageFixture() {
        LanguageModules& modules = *GetLanguageModules();
        modules.SetFolder(CStringW());
        modules.SetCurrentLanguage(previousLanguage_);
        InstallTextSource(previousSource_);
    }
    bool HasGerman() const { return GetLanguageModules()->HasLanguage(kGerman); }

private:
    // folder_ is declared first, so it exists before the constructor body writes into it and
    // outlives the destructor body.
    TempFolder folder_;
    MapTextSource english_;
    const TextSource* previousSource_ = nullptr;
    int previousLanguage_ = 0;
};

} // namespace

// Parts are split at ';' as name, header and description, and a fourth part is ignored. The name
// and XML name drop spaces and capitalise words, so "Net amount" becomes NetAmount, while the
// header keeps the text as written. An empty header part falls back to the name. An empty language
// text takes every part from the English text.
TEST(NameParts, SplitsNameHeaderAndDescription) {
    // clang-format off
    struct Case {
        std::string text, english;
        std::string name, xmlName, header, description;
    } cases[] = {
        {"DocLink;Link;Link to external file", "DocLink;Link;Link to external file",
         "DocLink", "DocLink", "Link", "Link to external file"},
        // No separator: the text is the name and the header.
        {"Index", "Index", "Index", "Index", "Index", ""},
        {"Net amount;;Amount without VAT;ignored", "Net amount", "NetAmount", "NetAmount", "Net amount",
         "Amount without VAT"},
        // The XML name always comes from English.
        {"Beleglink;Link;Link zur externen Datei", "DocLink;Link;Link to external file",
         "Beleglink", "DocLink", "Link", "Link zur externen Datei"},
        // Missing in the language: all three parts from English.
        {"", "DocLink;Link;Link to external file", "DocLink", "DocLink", "Link", "Link to external file"},
        {"", "", "", "", "", ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        const NameParts parts = NameParts::FromTexts(W(c.text.c_str()), W(c.english.c_str()));
        EXPECT_EQ(S(parts.Name), c.name) << c.text;
        EXPECT_EQ(S(parts.XmlName), c.xmlName) << c.text;
        EXPECT_EQ(S(parts.Header), c.header) << c.text;
        EXPECT_EQ(S(parts.Description), c.description) << c.text;
    }
}

// Id 5101 is present in the German module and id 5102 only in the English source. An id missing
// from a module must take name, header and description from English together, not part by part.
TEST(NameParts, LoadsTheLanguageAndFallsBackToEnglish) {
    const LanguageFixture fixture(
        "5101 Beleglink;Verkn\xC3\xBCpfung;Link zur externen Datei",
        {{kDocLinkText, u"DocLink;Link;Link to external file"}, {5102, u"Amount;Sum"}});
    ASSERT_TRUE(fixture.HasGerman());

    const NameParts english(kDocLinkText, NameParts::kEnglish);
    EXPECT_EQ(S(english.Name), "DocLink");
    EXPECT_EQ(S(english.Header), "Link");
    EXPECT_EQ(S(english.Description), "Link to external file");

    const NameParts german(kDocLinkText, kGerman);
    EXPECT_EQ(S(german.Name), "Beleglink");
    EXPECT_EQ(S(german.XmlName), "DocLink");
    EXPECT_EQ(S(german.Header), "Verkn\xC3\xBCpfung");

    // The German module lacks 5102: every part is English.
    const NameParts missing(5102, kGerman);
    EXPECT_EQ(S(missing.Name), "Amount");
    EXPECT_EQ(S(missing.Header), "Sum");

    // A column built from a language and a text id takes ID from the XML name and Header1 from the
    // header. The width 99.9 is cut to 99, and a string column is left-aligned.
    const ColumnRecord column(kGerman, kDocLinkText, 1027, FieldTypeInfo(), 99.9);
    EXPECT_EQ(S(column.Name), "Beleglink");
    EXPECT_EQ(S(column.ID), "DocLink");
    EXPECT_EQ(S(column.Header1), "Verkn\xC3\xBCpfung");
    EXPECT_EQ(S(column.Description), "Link zur externen Datei");
    EXPECT_EQ(column.Number, 1027);
    EXPECT_EQ(column.Width, 99);
    EXPECT_EQ(column.Alignment, ColumnRecord::kAlignLeft);

    // A system view takes the header as its name and print title.
    const ColonnaList view(kDocLinkText, kGerman);
    EXPECT_TRUE(view.IsSystemView());
    EXPECT_TRUE(view.IsVisible());
    EXPECT_EQ(S(view.GetName()), "Verkn\xC3\xBCpfung");
    EXPECT_EQ(S(view.GetXmlName()), "DocLink");
    EXPECT_EQ(S(view.PrintSetup().GetPrintText(1)), "Verkn\xC3\xBCpfung");
}

// The name is compacted to NetAmount, while Header1 and Description keep the space. An amount
// column is right-aligned, and 150.7 is cut to 150.
TEST(ColumnRecord, ConstructorsAndClear) {
    const ColumnRecord empty;
    EXPECT_EQ(empty.Type.Type, FieldTypeInfo::kString);
    EXPECT_TRUE(empty.Visible);
    EXPECT_EQ(empty.Number, 0);
    EXPECT_EQ(empty.WidthPercent, 0);

    ColumnRecord amount(W("Net amount"), 4100, FieldTypeInfo(FieldTypeInfo::kAmount), 150.7);
    EXPECT_EQ(S(amount.Name), "NetAmount");
    EXPECT_EQ(S(amount.ID), "NetAmount");
    EXPECT_EQ(S(amount.Header1), "Net amount");
    EXPECT_EQ(S(amount.Description), "Net amount");
    EXPECT_EQ(amount.Width, 150);
    EXPECT_EQ(amount.Alignment, ColumnRecord::kAlignRight);

    // Widths that no int holds are held to the range, not undefined.
    EXPECT_EQ(ColumnRecord(W("x"), 5, FieldTypeInfo(), 1e20).Width, INT_MAX);
    EXPECT_EQ(ColumnRecord(W("x"), 5, FieldTypeInfo(), std::nan("")).Width, 0);

    // Every flag and number is set first, so the test sees which ones Clear resets: Visible goes
    // back to true, and the texts, format and type stay.
    amount.Protected = amount.System = amount.WrapText = amount.ReservedFlag = amount.DeleteMark = true;
    amount.Visible = false;
    amount.Style = 3;
    amount.WidthPx = 80;
    amount.WidthPercent = 12;
    amount.Format = W("#.00");
    amount.Clear();
    EXPECT_EQ(amount.Number, 0);
    EXPECT_EQ(amount.Width, 0);
    EXPECT_EQ(amount.WidthPx, 0);
    EXPECT_EQ(amount.Alignment, 0);
    EXPECT_EQ(amount.Style, 0);
    EXPECT_FALSE(amount.Protected || amount.System || amount.WrapText || amount.ReservedFlag ||
                 amount.DeleteMark);
    EXPECT_TRUE(amount.Visible);
    EXPECT_EQ(amount.WidthPercent, 0);
    // Texts and type stay.
    EXPECT_EQ(S(amount.Name), "NetAmount");
    EXPECT_EQ(S(amount.Format), "#.00");
    EXPECT_EQ(amount.Type.Type, FieldTypeInfo::kAmount);
}

// Each code writes one field. Names and ids given by code 3 or 4 are compacted like constructor
// names, and the other of the two stays C7. Codes 10 and 11 read their text as an integer, so "2"
// sets the flag and "0" clears it. Code 102 is read back through GetAttribute.
TEST(ColumnRecord, SetAttributeByCode) {
    // clang-format off
    struct Case {
        int code;
        const char* text;
        std::string (*read)(const ColumnRecord&);
        std::string expected;
    } cases[] = {
        {1, "Head", [](const ColumnRecord& c) { return S(c.Header1); }, "Head"},
        {2, "Line 2", [](const ColumnRecord& c) { return S(c.Header2); }, "Line 2"},
        {3, "new name", [](const ColumnRecord& c) { return S(c.Name) + "|" + S(c.ID); }, "NewName|C7"},
        {4, "new id", [](const ColumnRecord& c) { return S(c.Name) + "|" + S(c.ID); }, "C7|NewId"},
        // Any text makes the column visible, "0" included; only the empty text hides it.
        {5, "0", [](const ColumnRecord& c) { return std::to_string(c.Visible); }, "1"},
        {5, "", [](const ColumnRecord& c) { return std::to_string(c.Visible); }, "0"},
        {6, "120", [](const ColumnRecord& c) { return std::to_string(c.WidthPx); }, "120"},
        {7, "x", [](const ColumnRecord& c) { return std::to_string(c.WrapText); }, "1"},
        {8, "4", [](const ColumnRecord& c) { return std::to_string(c.Style); }, "4"},
        // Read as an integer: "0" clears.
        {10, "0", [](const ColumnRecord& c) { return std::to_string(c.SystemProtected); }, "0"},
        {10, "2", [](const ColumnRecord& c) { return std::to_string(c.SystemProtected); }, "1"},
        {11, "1", [](const ColumnRecord& c) { return std::to_string(c.Protected2); }, "1"},
        {12, "-5", [](const ColumnRecord& c) { return S(c.Type.MinValue); }, "-5"},
        {13, "99", [](const ColumnRecord& c) { return S(c.Type.MaxValue); }, "99"},
        {102, "20240101", [](const ColumnRecord& c) { CStringW t; c.GetAttribute(t, 102); return S(t); },
         "20240101"},
        // Ignored codes change nothing.
        {9, "x", [](const ColumnRecord& c) { return S(c.Header1) + std::to_string(c.Visible); }, "C71"},
        {100, "x", [](const ColumnRecord& c) { return std::to_string(c.Attributes.CountItems()); }, "0"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A fresh column per case starts with SystemProtected set, so the "0" case can show the
        // flag being cleared.
        ColumnRecord column = Column(7);
        column.SystemProtected = true;
        column.SetAttribute(c.code, W(c.text));
        EXPECT_EQ(c.read(column), c.expected) << "code " << c.code << " text '" << c.text << "'";
    }
}

TEST(ColumnRecord, ProtectionAndLayoutCopy) {
    // Any one of the three flags alone is enough to make IsProtected true.
    for (bool ColumnRecord::*flag :
         {&ColumnRecord::Protected, &ColumnRecord::SystemProtected, &ColumnRecord::Protected2}) {
        ColumnRecord c = Column(1);
        EXPECT_FALSE(c.IsProtected());
        c.*flag = true;
        EXPECT_TRUE(c.IsProtected());
    }

    ColumnRecord source(W("Other"), 9, FieldTypeInfo(FieldTypeInfo::kDate), 250);
    source.Header2 = W("h2");
    source.Format = W("dd.mm");
    source.Style = 2;
    source.Alignment = 2;
    source.WidthPx = 90;
    source.Protected = true;
    source.Visible = false;
    source.SetAttribute(101, W("P"));
    // CopyLayoutFrom copies headers, format, widths, alignment, protection and attributes. Visible
    // is copied only when asked, so the target turns hidden just in that case. Name, number and
    // type are left alone.
    for (const bool withVisibility : {false, true}) {
        ColumnRecord target = Column(3, "Mine");
        target.CopyLayoutFrom(source, withVisibility);
        EXPECT_EQ(S(target.Header1), "Other");
        EXPECT_EQ(S(target.Header2), "h2");
        EXPECT_EQ(S(target.Format), "dd.mm");
        EXPECT_EQ(target.Width, 250);
        EXPECT_EQ(target.WidthPx, 90);
        EXPECT_EQ(target.Alignment, 2);
        EXPECT_TRUE(target.Protected);
        EXPECT_TRUE(target.Attributes.Equals(source.Attributes));
        EXPECT_EQ(target.Visible, !withVisibility);
        // The definition is not layout.
        EXPECT_EQ(S(target.Name), "Mine");
        EXPECT_EQ(target.Number, 3);
        EXPECT_EQ(target.Type.Type, FieldTypeInfo::kString);
    }
}

// Numbers of 0 or below, and numbers already present, are refused. Tracing the inserts: {10,20},
// then 5 at 0, 15 at 2, and 99 at position 50, which is past the end and appends. 11 goes after
// 10, and 12 after the unknown 777, which appends.
TEST(ColonnaList, InsertRefusesBadNumbersAndPlacesByPosition) {
    ColonnaList list = ListOf({10, 20});
    EXPECT_FALSE(list.InsertColumn(Column(0), -1));
    EXPECT_FALSE(list.InsertColumn(Column(-4), -1));
    EXPECT_FALSE(list.InsertColumn(Column(20), 0));
    EXPECT_TRUE(list.InsertColumn(Column(5), 0));
    EXPECT_TRUE(list.InsertColumn(Column(15), 2));
    EXPECT_TRUE(list.InsertColumn(Column(99), 50));
    EXPECT_TRUE(list.InsertColumnAfter(Column(11), 10));
    EXPECT_TRUE(list.InsertColumnAfter(Column(12), 777));
    EXPECT_FALSE(list.InsertColumnAfter(Column(12), 10));
    EXPECT_EQ(Numbers(list), (std::vector<int>{5, 10, 11, 15, 20, 99, 12}));

    // Copies of columns already here are skipped.
    list.AppendColumns(ListOf({20, 30, 5, 40}));
    EXPECT_EQ(Numbers(list), (std::vector<int>{5, 10, 11, 15, 20, 99, 12, 30, 40}));
    list.AppendColumns(list);
    EXPECT_EQ(list.GetCount(), 9);
}

TEST(ColonnaList, LookupsByNumberIndexNameAndId) {
    ColonnaList list;
    list.InsertColumn(ColumnRecord(W("Account"), 1011, FieldTypeInfo(), 100), -1);
    ColumnRecord amount(W("Amount"), 1020, FieldTypeInfo(FieldTypeInfo::kAmount), 120);
    amount.SetId(W("AmountXml"));
    amount.Protected2 = true;
    list.InsertColumn(amount, -1);

    ColumnRecord out;
    FieldTypeInfo type;
    int number = -1, index = -1;
    // GetColumn looks up by number and GetColumnAt by index; both fail on a miss without needing a
    // valid out column.
    EXPECT_TRUE(list.GetColumn(1020, out));
    EXPECT_EQ(S(out.Name), "Amount");
    EXPECT_FALSE(list.GetColumn(5, out));
    EXPECT_TRUE(list.GetColumnAt(0, out));
    EXPECT_EQ(out.Number, 1011);
    EXPECT_FALSE(list.GetColumnAt(2, out));
    EXPECT_FALSE(list.GetColumnAt(-1, out));
    EXPECT_TRUE(list.GetTypeAt(1, type));
    EXPECT_EQ(type.Type, FieldTypeInfo::kAmount);
    EXPECT_TRUE(list.GetColumnNumberAt(1, number));
    EXPECT_EQ(number, 1020);
    EXPECT_FALSE(list.GetColumnNumberAt(7, number));
    EXPECT_TRUE(list.IsColumnProtectedAt(1));
    EXPECT_FALSE(list.IsColumnProtectedAt(0));
    EXPECT_FALSE(list.IsColumnProtectedAt(9));
    EXPECT_TRUE(list.FindColumnIndex(1020, index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(list.FindColumnIndex(0, index));
    EXPECT_TRUE(list.GetColumnType(1011, type));
    EXPECT_EQ(type.Type, FieldTypeInfo::kString);

    // With the last argument false, the name match ignores case. With it true, "amount" misses and
    // number is set to 0. The id lookup needs the whole id, so "Amount" misses "AmountXml" and
    // also leaves number at 0.
    EXPECT_TRUE(list.FindColumnByName(W("amount"), number, false));
    EXPECT_EQ(number, 1020);
    EXPECT_FALSE(list.FindColumnByName(W("amount"), number, true));
    EXPECT_EQ(number, 0);
    EXPECT_TRUE(list.FindColumnById(W("AmountXml"), number, true));
    EXPECT_EQ(number, 1020);
    EXPECT_FALSE(list.FindColumnById(W("Amount"), number, false));
    EXPECT_EQ(number, 0);
}

TEST(ColonnaList, VisibilityAndRemoval) {
    ColonnaList list = ListOf({1, 2, 3, 4});
    // SetColumnVisible fails for a number that is not in the list. RemoveHiddenColumns then drops
    // columns 2 and 4.
    EXPECT_TRUE(list.SetColumnVisible(2, false));
    EXPECT_TRUE(list.SetColumnVisible(4, false));
    EXPECT_FALSE(list.SetColumnVisible(9, false));
    list.RemoveHiddenColumns();
    EXPECT_EQ(Numbers(list), (std::vector<int>{1, 3}));
    EXPECT_TRUE(list.RemoveColumn(1));
    EXPECT_FALSE(list.RemoveColumn(1));
    list.HideAllColumns();
    list.RemoveHiddenColumns();
    EXPECT_EQ(list.GetCount(), 0);
    // An empty list answers every lookup without harm.
    ColumnRecord out;
    EXPECT_FALSE(list.GetColumnAt(0, out));
    EXPECT_EQ(list.SumWidths(), 0);
    list.ComputeWidthPercents();
    // With no columns, the first user number 4096 is free.
    EXPECT_EQ(list.NextFreeUserColumnNumber(), 4096);
}

TEST(ColonnaList, UpdateMergeAndLayout) {
    ColonnaList list = ListOf({1, 2});
    list.SetColumnVisible(2, false);

    ColumnRecord changed(W("Changed"), 2, FieldTypeInfo(FieldTypeInfo::kNumber), 300);
    changed.Format = W("#.0");
    // With the flag true, the column keeps its own visibility and stays hidden. With it false, the
    // record's visibility is taken too.
    EXPECT_TRUE(list.UpdateColumn(changed, true));
    EXPECT_EQ(S(list.FindColumn(2)->Name), "Changed");
    EXPECT_FALSE(list.FindColumn(2)->Visible);
    EXPECT_TRUE(list.UpdateColumn(changed, false));
    EXPECT_TRUE(list.FindColumn(2)->Visible);
    EXPECT_FALSE(list.UpdateColumn(Column(5), false));

    // Merge: the definition follows, the layout stays.
    ColumnRecord definition(W("Merged name"), 2, FieldTypeInfo(FieldTypeInfo::kDate), 10);
    definition.SetId(W("MergedId"));
    // Merging takes name, ID and type from the definition, keeping width 300 and format "#.0". An
    // absent number is added hidden, and number 0 is refused.
    EXPECT_TRUE(list.MergeColumnDefinition(definition));
    const ColumnRecord* merged = list.FindColumn(2);
    EXPECT_EQ(S(merged->Name), "MergedName");
    EXPECT_EQ(S(merged->ID), "MergedId");
    EXPECT_EQ(merged->Type.Type, FieldTypeInfo::kDate);
    EXPECT_EQ(merged->Width, 300);
    EXPECT_EQ(S(merged->Format), "#.0");
    // An absent column arrives hidden.
    EXPECT_TRUE(list.MergeColumnDefinition(Column(7)));
    EXPECT_FALSE(list.FindColumn(7)->Visible);
    EXPECT_FALSE(list.MergeColumnDefinition(Column(0)));

    ColumnRecord layout = Column(1);
    layout.Width = 55;
    layout.Visible = false;
    // SetColumnLayout takes the width but, with the flag false, not the visibility. For an unknown
    // number it appends the layout as a new column.
    EXPECT_TRUE(list.SetColumnLayout(layout, false));
    EXPECT_EQ(list.FindColumn(1)->Width, 55);
    EXPECT_TRUE(list.FindColumn(1)->Visible);
    layout.Number = 8;
    EXPECT_TRUE(list.SetColumnLayout(layout, false));
    EXPECT_EQ(Numbers(list), (std::vector<int>{1, 2, 7, 8}));

    ColonnaList other = ListOf({2, 9});
    other.FindColumn(2)->Header1 = W("H1");
    other.FindColumn(2)->Header2 = W("H2");
    other.FindColumn(2)->Format = W("0.000");
    other.FindColumn(2)->Width = 77;
    other.FindColumn(2)->Style = 9;
    // CopyHeadersFrom copies headers, format and width only for numbers found in both lists. It
    // neither copies style nor adds column 9.
    list.CopyHeadersFrom(other);
    EXPECT_EQ(S(list.FindColumn(2)->Header1), "H1");
    EXPECT_EQ(S(list.FindColumn(2)->Header2), "H2");
    EXPECT_EQ(S(list.FindColumn(2)->Format), "0.000");
    EXPECT_EQ(list.FindColumn(2)->Width, 77);
    EXPECT_EQ(list.FindColumn(2)->Style, 0);
    EXPECT_FALSE(list.HasColumn(9));

    list.SetColumnAttribute(1, 2, W("second"));
    EXPECT_EQ(S(list.FindColumn(1)->Header2), "second");
}

// RenumberColumn refuses 0 and any number in use, leaving the list unchanged. The column keeps its
// name under the new number.
TEST(ColonnaList, RenumberAndSwap) {
    ColonnaList list = ListOf({1, 2, 3});
    // Onto a number in use: refused, nothing changes.
    EXPECT_FALSE(list.RenumberColumn(1, 3));
    EXPECT_EQ(Numbers(list), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(list.RenumberColumn(1, 0));
    EXPECT_TRUE(list.RenumberColumn(1, 4100));
    EXPECT_EQ(Numbers(list), (std::vector<int>{4100, 2, 3}));
    EXPECT_EQ(S(list.ColumnAt(0)->Name), "C1");
    // An absent old number is no failure.
    EXPECT_TRUE(list.RenumberColumn(55, 56));
    EXPECT_EQ(Numbers(list), (std::vector<int>{4100, 2, 3}));

    // SwapColumns works on indexes. Swapping an index with itself succeeds, and any index outside
    // 0..2 is refused.
    EXPECT_TRUE(list.SwapColumns(0, 2));
    EXPECT_EQ(Numbers(list), (std::vector<int>{3, 2, 4100}));
    EXPECT_EQ(S(list.ColumnAt(2)->Name), "C1");
    EXPECT_TRUE(list.SwapColumns(1, 1));
    EXPECT_FALSE(list.SwapColumns(0, 3));
    EXPECT_FALSE(list.SwapColumns(-1, 0));
    EXPECT_EQ(Numbers(list), (std::vector<int>{3, 2, 4100}));
}

// User numbers run from 4096 to 8191, and the lowest free one is returned. With {1,4096,4098},
// that is 4097. When all 4096 are taken the result is 0, and removing 8191 frees it again.
TEST(ColonnaList, NextFreeUserColumnNumber) {
    EXPECT_EQ(ListOf({1, 4096, 4098}).NextFreeUserColumnNumber(), 4097);
    EXPECT_EQ(ListOf({4097}).NextFreeUserColumnNumber(), 4096);
    ColonnaList full;
    for (int n = 4096; n <= 8191; ++n)
        full.InsertColumn(Column(n), -1);
    EXPECT_EQ(full.NextFreeUserColumnNumber(), 0);
    full.RemoveColumn(8191);
    EXPECT_EQ(full.NextFreeUserColumnNumber(), 8191);
}

// Percents are width*100/sum, cut toward zero: 1 of 3 gives 33. A sum of 0 or below gives 0
// everywhere. Two widths of 2000000000 give a sum held at INT_MAX, and each percent is still 50.
TEST(ColonnaList, WidthsAndPercents) {
    // clang-format off
    struct Case {
        std::vector<int> widths;
        int sum;
        std::vector<int> percents;
    } cases[] = {
        {{1, 1, 1}, 3, {33, 33, 33}},
        {{100, 300}, 400, {25, 75}},
        {{0, 0}, 0, {0, 0}},
        {{-5, 2}, -3, {0, 0}},
        // Large widths of a damaged file neither overflow the sum nor the percent.
        {{2000000000, 2000000000}, INT_MAX, {50, 50}},
    };
    // clang-format on
    for (const Case& c : cases) {
        ColonnaList list;
        for (size_t i = 0; i < c.widths.size(); ++i)
            list.InsertColumn(Column(int(i) + 1, "", c.widths[i]), -1);
        EXPECT_EQ(list.SumWidths(), c.sum);
        list.ComputeWidthPercents();
        for (size_t i = 0; i < c.widths.size(); ++i)
            EXPECT_EQ(list.ColumnAt(int(i))->WidthPercent, c.percents[i]) << c.widths[i];
    }

    ColonnaList list = ListOf({1, 2});
    list.FindColumn(2)->Width = 333;
    // Pixel widths are Width times the factor, cut toward zero: 100 gives 50 and 333 gives 166.
    list.ComputePixelWidths(0.5);
    EXPECT_EQ(list.FindColumn(1)->WidthPx, 50);
    EXPECT_EQ(list.FindColumn(2)->WidthPx, 166);
}

// The sorted copy runs from the highest text to the lowest, compares digit runs by value and keeps
// equal texts in their order. The output list starts with column 77, which must be replaced. It
// takes the view name and number, while the source keeps all its columns.
TEST(ColonnaList, SortedCopyListsHighestTextFirst) {
    // clang-format off
    struct Case {
        std::vector<std::pair<int, std::string>> columns; // number, sort text
        int sortBy;
        std::vector<int> expected;
    } cases[] = {
        {{{3, ""}, {1, ""}, {2, ""}}, ColonnaList::kSortByNumber, {3, 2, 1}},
        // Digit runs by value: 10 above 9.
        {{{9, ""}, {10, ""}, {100, ""}}, ColonnaList::kSortByNumber, {100, 10, 9}},
        {{{1, "b"}, {2, "a"}, {3, "c"}}, ColonnaList::kSortByHeader1, {3, 1, 2}},
        // Equal texts keep their order.
        {{{1, "b"}, {2, "a"}, {3, "b"}, {4, "b"}}, ColonnaList::kSortByHeader1, {1, 3, 4, 2}},
        {{{1, "x9"}, {2, "x10"}}, ColonnaList::kSortByHeader2, {2, 1}},
        {{{1, "Beta"}, {2, "Alpha"}}, ColonnaList::kSortById, {1, 2}},
        {{{1, "Alpha"}, {2, "Beta"}}, ColonnaList::kSortByXmlName, {2, 1}},
        // Any other sort key: a plain copy.
        {{{3, "a"}, {1, "c"}, {2, "b"}}, 5, {3, 1, 2}},
        {{}, ColonnaList::kSortByNumber, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        ColonnaList list;
        list.SetViewName(W("My view"), false);
        list.SetViewNumber(1000);
        for (const auto& [number, text] : c.columns) {
            ColumnRecord column = Column(number);
            // All three texts get the same value, so every sort key sees the same text.
            column.Header1 = column.Header2 = column.ID = W(text.c_str());
            list.InsertColumn(column, -1);
        }
        ColonnaList out = ListOf({77});
        list.GetSortedCopy(out, c.sortBy);
        EXPECT_EQ(Numbers(out), c.expected) << "sort by " << c.sortBy;
        EXPECT_EQ(S(out.GetName()), "My view");
        EXPECT_EQ(out.GetViewNumber(), 1000);
        EXPECT_EQ(Numbers(list).size(), c.columns.size());
    }
}

TEST(ColonnaList, CopiesCarryNamesPrintSetUpAndColumns) {
    ColonnaList view;
    EXPECT_EQ(view.GetViewNumber(), 0);
    EXPECT_FALSE(view.IsSystemView());
    EXPECT_TRUE(view.IsVisible());

    // With the flag true, the name is also written to print text 1. Renaming with false later
    // leaves that print text alone.
    view.SetViewName(W("Open items (2024)"), true);
    EXPECT_EQ(S(view.GetName()), "Open items (2024)");
    EXPECT_EQ(S(view.GetXmlName()), "OpenItems_2024");
    EXPECT_EQ(S(view.PrintSetup().GetPrintText(1)), "Open items (2024)");
    view.SetViewName(W("Renamed"), false);
    EXPECT_EQ(S(view.PrintSetup().GetPrintText(1)), "Open items (2024)");
    // The XML name drops the space and capitalises each word, giving XmlName.
    view.SetViewXmlName(W("xml name"));
    EXPECT_EQ(S(view.GetXmlName()), "XmlName");

    view.SetViewNumber(1003);
    view.SetSystemView(true);
    view.SetVisible(false);
    view.PrintSetup().Landscape = true;
    view.PrintSetup().MarginLeft = 250;
    view.InsertColumn(Column(4, "Four"), -1);
    view.InsertColumn(Column(2, "Two"), -1);

    // The copy constructor and Assign must both carry names, number, flags, print setup and
    // columns. Assign replaces the columns 8 and 9.
    ColonnaList copy(view);
    ColonnaList assigned = ListOf({8, 9});
    assigned.Assign(view);
    for (const ColonnaList* c : {&copy, &assigned}) {
        EXPECT_EQ(S(c->GetName()), "Renamed");
        EXPECT_EQ(S(c->GetXmlName()), "XmlName");
        EXPECT_EQ(c->GetViewNumber(), 1003);
        EXPECT_TRUE(c->IsSystemView());
        EXPECT_FALSE(c->IsVisible());
        EXPECT_TRUE(c->PrintSetup().Landscape);
        EXPECT_EQ(c->PrintSetup().MarginLeft, 250);
        EXPECT_EQ(Numbers(*c), (std::vector<int>{4, 2}));
    }
    // Independent copies.
    copy.FindColumn(4)->Header1 = W("changed");
    EXPECT_EQ(S(view.FindColumn(4)->Header1), "Four");
    // Assigning a list to itself must keep its columns.
    assigned.Assign(assigned);
    EXPECT_EQ(Numbers(assigned), (std::vector<int>{4, 2}));
}
