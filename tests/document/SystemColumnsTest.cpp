/*
 * Checks that AddSystemColumns appends the Index column (number 1) and the SysCod column (number
 * 2) after a view's own columns. Both are 100 wide, of text type and marked System, with the name
 * also used as XML name and first header. A column whose number is already in the view keeps its
 * own definition.
 */
#include "document/SystemColumns.h"

#include "core/Utf8.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/FieldTypeInfo.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Converts to UTF-8 so that gtest can compare and print column names as std::string.
std::string S(const CStringW& text) {
    return TextToUtf8(text);
}

TEST(SystemColumns, AddsIndexAndSysCodAsNarrowTextSystemColumns) {
    ColonnaList columns;
    columns.InsertColumn(ColumnRecord(CStringW(u"Own"), 1010, FieldTypeInfo(FieldTypeInfo::kAmount), 300),
                         -1);
    AddSystemColumns(9, columns);

    struct Expected {
        int number;
        const char* name;
        const char* header;
    };
    const Expected expected[] = {{1010, "Own", nullptr}, {1, "Index", "Index"}, {2, "SysCod", "SysCod"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const ColumnRecord* column = columns.ColumnAt(i);
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->Number, expected[i].number);
        EXPECT_EQ(S(column->GetName()), expected[i].name);
        // A null header marks the view's own column; only its number and name are checked.
        if (!expected[i].header) continue;
        EXPECT_EQ(S(column->GetXmlName()), expected[i].name);
        EXPECT_EQ(S(column->GetHeader1()), expected[i].header);
        EXPECT_EQ(column->Width, 100);
        EXPECT_EQ(column->Type.Type, FieldTypeInfo::kString);
        EXPECT_TRUE(column->System);
    }
    EXPECT_EQ(columns.ColumnAt(3), nullptr);
}

TEST(SystemColumns, AColumnAlreadyThereKeepsItsDefinition) {
    ColonnaList columns;
    columns.InsertColumn(ColumnRecord(CStringW(u"Code"), 2, FieldTypeInfo(FieldTypeInfo::kNumber), 250), -1);
    AddSystemColumns(9, columns);

    ASSERT_NE(columns.ColumnAt(1), nullptr);
    EXPECT_EQ(columns.ColumnAt(1)->Number, 1);
    const ColumnRecord* kept = columns.FindColumn(2);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(S(kept->GetName()), "Code");
    EXPECT_EQ(kept->Width, 250);
    // Only two columns remain, so number 2 was not added a second time beside the kept one.
    EXPECT_EQ(columns.ColumnAt(2), nullptr);
}

} // namespace
