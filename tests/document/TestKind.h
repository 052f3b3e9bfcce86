#pragma once
// A file kind that exists only in the test programs: 990.100 with a small
// logic that makes one table (100 "Items": text, amount, date and key
// columns, one view) and binds a loaded document only when that table is
// there. It stands in for the accounting kinds, whose logic lives in a layer
// above the documents, so that documents can be created, saved, loaded and
// opened through the real factory and the real list of open documents.
//
//     TestKindRegistration registration;                     // for the test's lifetime
//     std::unique_ptr<OrvCartella> doc = MakeTestKindDocument();
//     FillTestKindRows(*doc, 1000);

#include "core/CStringW.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/FieldTypeInfo.h"
#include "document/FileKinds.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OrvAction.h"
#include "document/OrvCartella.h"
#include "document/RowRecord.h"

#include <memory>
#include <string>

class TestKindLogic : public OrvAction {
public:
    static constexpr int kGroup = 990;
    static constexpr int kKind = 100;
    static constexpr int kTableId = 100;
    static constexpr int kTextColumn = 1010;
    static constexpr int kAmountColumn = 1020;
    static constexpr int kDateColumn = 1030;
    static constexpr int kKeyColumn = 1040;

    TestKindLogic(OrvCartella* document, const NewFileDescriptor& descriptor)
        : OrvAction(document, &descriptor) {
        document->SetMainTableId(kTableId);
    }

    bool CreateTables() override {
        ++createTablesCalls;
        if (GetDocument()->GetTable(kTableId)) return true;
        auto table = std::make_unique<ODTabDati>(GetDocument(), kTableId);
        table->SetName(CStringW(u"Items"));
        table->SetSaveRows(true);
        table->SetSaveStructure(true);
        table->SetShown(true);
        ColonnaList view;
        view.SetViewNumber(1);
        view.InsertColumn(
            ColumnRecord(CStringW(u"Text"), kTextColumn, FieldTypeInfo(FieldTypeInfo::kString), 200), -1);
        FieldTypeInfo amount(FieldTypeInfo::kAmount);
        amount.Decimals = 2;
        view.InsertColumn(ColumnRecord(CStringW(u"Amount"), kAmountColumn, amount, 100), -1);
        view.InsertColumn(
            ColumnRecord(CStringW(u"Date"), kDateColumn, FieldTypeInfo(FieldTypeInfo::kDate), 80), -1);
        view.InsertColumn(
            ColumnRecord(CStringW(u"Key"), kKeyColumn, FieldTypeInfo(FieldTypeInfo::kString), 80), -1);
        table->GetViews().SetView(view);
        table->SetKeyColumn(kKeyColumn);
        return GetDocument()->AddUnit(std::move(table));
    }

    bool BindTables() override {
        ++bindTablesCalls;
        return GetDocument()->GetTable(kTableId) != nullptr;
    }

    int createTablesCalls = 0;
    int bindTablesCalls = 0;
};

// Registers the test kind with the factory for its lifetime.
class TestKindRegistration {
public:
    TestKindRegistration() {
        RegisterFileKindLogic(TestKindLogic::kGroup, TestKindLogic::kKind,
                              [](OrvCartella* document, const NewFileDescriptor& descriptor, int) {
                                  return std::make_unique<TestKindLogic>(document, descriptor);
                              });
    }
    ~TestKindRegistration() { UnregisterFileKindLogic(TestKindLogic::kGroup, TestKindLogic::kKind); }
    TestKindRegistration(const TestKindRegistration&) = delete;
    TestKindRegistration& operator=(const TestKindRegistration&) = delete;
};

inline NewFileDescriptor TestKindDescriptor() {
    return NewFileDescriptor(TestKindLogic::kGroup, TestKindLogic::kKind, FileTypeTriple::kDefaultVariant);
}

// A new document of the test kind (or of the kind described) through the
// factory, its tables made; null when the kind is not registered.
inline std::unique_ptr<OrvCartella>
MakeTestKindDocument(const NewFileDescriptor& descriptor = TestKindDescriptor()) {
    auto document = std::make_unique<OrvCartella>(descriptor);
    std::unique_ptr<OrvAction> logic = CreateFileKindLogic(document.get(), descriptor);
    if (!logic) return nullptr;
    document->SetAction(std::move(logic));
    if (!document->SetupNewDocument()) return nullptr;
    return document;
}

// Appends count rows to table 100: "Item <n>", an amount, a date and a key.
inline void FillTestKindRows(OrvCartella& document, int count) {
    ODTabDati* table = document.GetTable(TestKindLogic::kTableId);
    if (!table) return;
    for (int i = 0; i < count; ++i) {
        const std::string text = "Item " + std::to_string(i);
        const std::string amount = std::to_string(i % 1000) + "." + std::to_string(10 + i % 90);
        const std::string date =
            "2026" + std::string(i % 12 < 9 ? "0" : "") + std::to_string(i % 12 + 1) + "15";
        const std::string key = "K" + std::to_string(i);
        const auto wide = [](const std::string& s) {
            return CStringW(std::u16string(s.begin(), s.end()).c_str());
        };
        RowRecord row;
        row.SetCellText(TestKindLogic::kTextColumn, wide(text));
        row.SetCellText(TestKindLogic::kAmountColumn, wide(amount));
        row.SetCellText(TestKindLogic::kDateColumn, wide(date));
        row.SetCellText(TestKindLogic::kKeyColumn, wide(key));
        table->GetRows().Append(row, true);
    }
}
