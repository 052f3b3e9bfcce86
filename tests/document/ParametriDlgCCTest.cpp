/*
 * Checks ParametriDlgCC option records. A record saves its items into a ContCampo bag at keys
 * offset by a key base, and through that bag into a RigaList parameter row or a document's
 * parameter table. SampleOptions acts like a derived record: it calls the base Load and Save first
 * and then handles its own keys. The tests check that records at different key bases share one
 * bag, that an unchanged save returns false, and that a load from a missing list, row or document
 * fails without touching the record. The last test checks that OptionRecordEditor writes back an
 * edited copy only when the callback confirms.
 */
#include "document/ParametriDlgCC.h"

#include "document/NewFileDescriptor.h"
#include "document/OptionRecordEditor.h"
#include "document/OrvCartella.h"
#include "document/ParamRowKeys.h"
#include "document/RigaList.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

CStringW W(const char16_t* text) {
    return CStringW(text);
}

// A record as the derived option records are made: the base first, then its
// own keys from keyBase + 10, absent keys giving the empty state.
class SampleOptions : public ParametriDlgCC {
public:
    // The base handles keyBase + 1 (the start page); this class uses keyBase + 10 to 12. Absent
    // keys load as 0, false and an empty text.
    void Load(const ContCampo& bag, int keyBase) override {
        ParametriDlgCC::Load(bag, keyBase);
        flag = bag.GetLong(keyBase + 10) != 0;
        count = bag.GetLong(keyBase + 11);
        bag.GetText(keyBase + 12, title);
    }
    void Save(ContCampo& bag, int keyBase) override {
        ParametriDlgCC::Save(bag, keyBase);
        // Writes false as an empty text; the round-trip cases expect it to load back as false.
        bag.SetText(keyBase + 10, flag ? W(u"1") : CStringW());
        bag.SetInt(keyBase + 11, count);
        bag.SetText(keyBase + 12, title);
    }
    bool SameAs(const SampleOptions& o) const {
        return GetStartPage() == o.GetStartPage() && flag == o.flag && count == o.count && title == o.title;
    }

    bool flag = true; // the constructor's default differs from the empty state
    int count = 0;
    CStringW title;
};

// Sets the fields directly, after construction, so the constructor's default flag of true does not
// affect the case.
SampleOptions Filled(int page, bool flag, int count, const char16_t* title) {
    SampleOptions o;
    o.SetStartPage(page);
    o.flag = flag;
    o.count = count;
    o.title = W(title);
    return o;
}

} // namespace

TEST(ParametriDlgCC, BaseKeepsItsStartPageAtKeyBasePlusOne) {
    ParametriDlgCC record;
    EXPECT_EQ(record.GetStartPage(), 0);
    ContCampo bag;
    record.Save(bag, 0);
    // A start page of 0 writes nothing, so the bag stays empty.
    EXPECT_TRUE(bag.IsEmpty()) << "start page 0 is stored as an absent key";

    record.SetStartPage(3);
    record.Save(bag, 1100);
    // At key base 1100 the start page sits at 1100 + 1 = 1101, and it is the only item.
    EXPECT_EQ(bag.GetLong(1101), 3);
    EXPECT_EQ(bag.CountItems(), 1);

    ParametriDlgCC loaded;
    loaded.Load(bag, 1100);
    EXPECT_EQ(loaded.GetStartPage(), 3);
    // Key base 0 looks for key 1, which the bag lacks, so the start page falls back to 0.
    loaded.Load(bag, 0);
    EXPECT_EQ(loaded.GetStartPage(), 0) << "an absent key resets the value";
}

TEST(ParametriDlgCC, RecordsAtKeyBasesZeroAnd1100ShareOneBag) {
    // The first record uses keys 1 to 12 and the second 1101 to 1112, so the two never overlap.
    // The third case tests the largest int and a non-ASCII title containing a separator character.
    const SampleOptions cases[][2] = {
        {Filled(2, true, 15, u"Balance"), Filled(1, false, -4, u"Nested")},
        {Filled(0, false, 0, u""), Filled(5, true, 1, u"only the second")},
        {Filled(7, true, 2147483647, u"\u20ac long text; with separators"), Filled(0, false, 0, u"")},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& pair = cases[i];
        ContCampo bag;
        SampleOptions first = pair[0], second = pair[1];
        first.Save(bag, 0);
        second.Save(bag, 1100);

        SampleOptions loadedFirst, loadedSecond;
        loadedFirst.Load(bag, 0);
        loadedSecond.Load(bag, 1100);
        EXPECT_TRUE(loadedFirst.SameAs(pair[0])) << "case " << i;
        EXPECT_TRUE(loadedSecond.SameAs(pair[1])) << "case " << i;
    }
}

TEST(ParametriDlgCC, SavedAndLoadedThroughAParameterRow) {
    RigaList params;
    // A row under other keys, so the save below adds a second row and must leave this one alone.
    params.SetParamText(W(u"other"), W(u"REPORT"), W(u"VAT"), CStringW());

    const SampleOptions saved = Filled(4, true, 12, u"Journal");
    SampleOptions record = saved;
    EXPECT_TRUE(record.SaveToParams(&params, W(u"REPORT"), W(u"JOURNAL"), CStringW()));
    EXPECT_FALSE(record.SaveToParams(&params, W(u"REPORT"), W(u"JOURNAL"), CStringW())) << "nothing changed";
    EXPECT_EQ(params.GetCount(), 2);

    // The record's items sit in the row beside its key columns.
    const ContCampo& row = params.RowAt(1)->Values();
    CStringW text;
    row.GetText(kParamKey2Column, text);
    EXPECT_EQ(text, W(u"JOURNAL"));
    row.GetText(12, text);
    EXPECT_EQ(text, W(u"Journal"));
    // The start page 4 is saved at key base 0 + 1.
    EXPECT_EQ(row.GetLong(1), 4);

    SampleOptions loaded;
    EXPECT_TRUE(loaded.LoadFromParams(&params, W(u"REPORT"), W(u"JOURNAL"), CStringW()));
    EXPECT_TRUE(loaded.SameAs(saved));

    // Absent row or list: false and the record keeps its values.
    SampleOptions untouched = Filled(1, true, 9, u"keep");
    EXPECT_FALSE(untouched.LoadFromParams(&params, W(u"REPORT"), W(u"CARDS"), CStringW()));
    EXPECT_FALSE(untouched.LoadFromParams(nullptr, W(u"REPORT"), W(u"JOURNAL"), CStringW()));
    // An empty key 1 is refused, just as it is on a save.
    EXPECT_FALSE(untouched.LoadFromParams(&params, CStringW(), W(u"JOURNAL"), CStringW()));
    EXPECT_TRUE(untouched.SameAs(Filled(1, true, 9, u"keep")));
    EXPECT_FALSE(untouched.SaveToParams(nullptr, W(u"REPORT"), W(u"JOURNAL"), CStringW()));
    EXPECT_FALSE(untouched.SaveToParams(&params, CStringW(), W(u"JOURNAL"), CStringW()));

    // A changed record replaces the row's values, dropping keys it no longer writes.
    record.title = CStringW();
    record.count = 0;
    EXPECT_TRUE(record.SaveToParams(&params, W(u"REPORT"), W(u"JOURNAL"), CStringW()));
    loaded.LoadFromParams(&params, W(u"REPORT"), W(u"JOURNAL"), CStringW());
    EXPECT_TRUE(loaded.SameAs(record));
    EXPECT_EQ(params.GetCount(), 2);
}

TEST(ParametriDlgCC, SavedAndLoadedThroughADocumentsParameterTable) {
    NewFileDescriptor descriptor;
    OrvCartella document(descriptor);
    SampleOptions record = Filled(2, true, 7, u"Cards");
    // No parameter table yet, or no document: refused, the record kept.
    EXPECT_FALSE(record.SaveToDocument(&document, W(u"TABELLA_5"), W(u"DatiExport")));
    EXPECT_FALSE(record.LoadFromDocument(&document, W(u"TABELLA_5"), W(u"DatiExport")));
    EXPECT_FALSE(record.SaveToDocument(nullptr, W(u"TABELLA_5"), W(u"DatiExport")));
    EXPECT_FALSE(record.LoadFromDocument(nullptr, W(u"TABELLA_5"), W(u"DatiExport")));
    EXPECT_TRUE(record.SameAs(Filled(2, true, 7, u"Cards")));

    document.EnsureParameterTable();
    // The table now exists but holds no row for these keys, so the load still fails.
    EXPECT_FALSE(record.LoadFromDocument(&document, W(u"TABELLA_5"), W(u"DatiExport"))) << "no row yet";
    ASSERT_TRUE(record.SaveToDocument(&document, W(u"TABELLA_5"), W(u"DatiExport")));
    SampleOptions loaded;
    ASSERT_TRUE(loaded.LoadFromDocument(&document, W(u"TABELLA_5"), W(u"DatiExport")));
    EXPECT_TRUE(loaded.SameAs(record));
    // The row is the one of Key3 empty.
    SampleOptions byParams;
    // The document form with two key texts reads the same row as the list form with an empty key
    // 3.
    EXPECT_TRUE(
        byParams.LoadFromParams(document.GetParamRows(), W(u"TABELLA_5"), W(u"DatiExport"), CStringW()));
    EXPECT_TRUE(byParams.SameAs(record));
    EXPECT_FALSE(loaded.LoadFromDocument(&document, W(u"TABELLA_5"), W(u"DatiImport")));
}

namespace {

TEST(OptionRecordEditorTest, OnlyAConfirmedSheetChangesTheRecord) {
    ParametriDlgCC stored;
    stored.SetStartPage(1);
    // Edit hands the callback a working copy. Returning false discards it, so the stored start
    // page stays 1.
    const bool cancelled = OptionRecordEditor::Edit(stored, [](ParametriDlgCC& working) {
        working.SetStartPage(3);
        return false;
    });
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(stored.GetStartPage(), 1);
    int seen = -1;
    EXPECT_TRUE(OptionRecordEditor::Edit(stored, [&](ParametriDlgCC& working) {
        seen = working.GetStartPage();
        working.SetStartPage(2);
        return true;
    }));
    // The working copy starts from the stored record's values, and a confirmed edit is copied
    // back.
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(stored.GetStartPage(), 2);
}

} // namespace
