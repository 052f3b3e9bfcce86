#include "tools/SampleDescription.h"

#include "app/TabellaSemplice.h"
#include "core/Utf8.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/DocumentSaver.h"
#include "document/FieldTypeInfo.h"
#include "document/FileKinds.h"
#include "document/FileTypeTriple.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OrvAction.h"
#include "document/OrvCartella.h"
#include "document/RowRecord.h"
#include "platform/Folders.h"

#include <fstream>
#include <sstream>

namespace {

// Tables are numbered from here in the order they are described; their
// columns from 1010 in steps of 10.
constexpr int kFirstTableId = 100;
constexpr int kFirstColumn = 1010;
constexpr int kColumnStep = 10;
constexpr int kColumnWidth = 300;

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::string();
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The first word of text; rest is what follows it, trimmed.
std::string FirstWord(const std::string& text, std::string& rest) {
    const std::string trimmed = Trim(text);
    const size_t blank = trimmed.find_first_of(" \t");
    if (blank == std::string::npos) {
        rest.clear();
        return trimmed;
    }
    rest = Trim(trimmed.substr(blank));
    return trimmed.substr(0, blank);
}

bool ParseType(const std::string& text, int& type, int& decimals) {
    const size_t colon = text.find(':');
    const std::string name = text.substr(0, colon);
    decimals = 0;
    if (colon != std::string::npos) {
        const std::string digits = text.substr(colon + 1);
        if (digits.empty() || digits.size() > 1 || digits[0] < '0' || digits[0] > '9') return false;
        decimals = digits[0] - '0';
    }
    static const struct {
        const char* name;
        int type;
        bool withDecimals;
    } kTypes[] = {{"string", FieldTypeInfo::kString, false}, {"number", FieldTypeInfo::kNumber, true},
                  {"amount", FieldTypeInfo::kAmount, true},  {"date", FieldTypeInfo::kDate, false},
                  {"time", FieldTypeInfo::kTime, false},     {"bool", FieldTypeInfo::kBool, false}};
    for (const auto& known : kTypes) {
        if (name != known.name) continue;
        if (colon != std::string::npos && !known.withDecimals) return false;
        type = known.type;
        return true;
    }
    return false;
}

} // namespace

bool SampleDescription::Fail(int line, const std::string& what) {
    error_ = "line " + std::to_string(line) + ": " + what;
    return false;
}

bool SampleDescription::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error_ = "cannot read " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

bool SampleDescription::Parse(const std::string& text) {
    documents_.clear();
    error_.clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string rest;
        const std::string keyword = FirstWord(line, rest);
        if (keyword.empty() || keyword[0] == '#') continue;
        if (!ParseLine(keyword, rest, number)) return false;
    }
    if (!documents_.empty()) return true;
    error_ = "no document described";
    return false;
}

bool SampleDescription::ParseLine(const std::string& keyword, const std::string& rest, int line) {
    static const char* const kKeywords[] = {"document", "header", "table", "protected", "column", "row"};
    bool known = false;
    for (const char* k : kKeywords)
        known = known || keyword == k;
    if (!known) return Fail(line, "unknown statement \"" + keyword + "\"");
    if (keyword == "document") {
        if (rest.empty() || rest.find('/') != std::string::npos)
            return Fail(line, "document needs a file name");
        documents_.push_back(Document{rest, std::string(), {}});
        return true;
    }
    if (documents_.empty()) return Fail(line, "\"" + keyword + "\" before the first document");
    Document& document = documents_.back();
    if (keyword == "header") {
        document.header = rest;
        return true;
    }
    if (keyword == "table") {
        std::string name;
        const std::string xmlName = FirstWord(rest, name);
        if (xmlName.empty() || name.empty()) return Fail(line, "table needs an XML name and a name");
        document.tables.push_back(Table{xmlName, name, false, {}, {}});
        return true;
    }
    if (document.tables.empty()) return Fail(line, "\"" + keyword + "\" before the first table");
    Table& table = document.tables.back();
    if (keyword == "protected") {
        table.isProtected = true;
        return true;
    }
    if (keyword == "column") {
        if (!table.rows.empty()) return Fail(line, "columns must come before the rows");
        Column column;
        std::string after;
        column.xmlName = FirstWord(rest, after);
        std::string header;
        const std::string type = FirstWord(after, header);
        if (column.xmlName.empty() || !ParseType(type, column.type, column.decimals))
            return Fail(line, "column needs an XML name and a known type");
        std::string afterKey;
        if (FirstWord(header, afterKey) == "key") {
            column.key = true;
            header = afterKey;
        }
        column.header = header.empty() ? column.xmlName : header;
        table.columns.push_back(column);
        return true;
    }
    // What is left is a row.
    Row row{line, {}};
    size_t start = 0;
    while (true) {
        const size_t bar = rest.find('|', start);
        row.cells.push_back(
            Trim(rest.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    if (row.cells.size() > table.columns.size()) return Fail(line, "more cells than columns");
    table.rows.push_back(row);
    return true;
}

std::unique_ptr<OrvCartella> SampleDescription::Build(int index) {
    if (index < 0 || index >= GetDocumentCount()) return nullptr;
    const Document& described = documents_[size_t(index)];
    const NewFileDescriptor descriptor(TabellaSemplice::kGroup, TabellaSemplice::kKind,
                                       FileTypeTriple::kDefaultVariant);
    auto document = std::make_unique<OrvCartella>(descriptor);
    std::unique_ptr<OrvAction> logic = CreateFileKindLogic(document.get(), descriptor);
    if (!logic) {
        error_ = "the plain table kind is not registered";
        return nullptr;
    }
    document->SetAction(std::move(logic));
    if (!document->SetupNewDocument()) {
        error_ = "the document cannot be set up";
        return nullptr;
    }
    document->GetBaseData().Intestazione1 = Utf8ToText(described.header);
    int tableId = kFirstTableId;
    for (const Table& table : described.tables) {
        auto unit = std::make_unique<ODTabDati>(document.get(), tableId);
        unit->SetXmlName(Utf8ToText(table.xmlName));
        unit->SetName(Utf8ToText(table.name));
        unit->SetSaveRows(true);
        unit->SetSaveStructure(true);
        unit->SetShown(true);
        unit->SetDisplayOrder(tableId);
        ColonnaList view;
        view.SetViewNumber(1);
        std::vector<int> numbers;
        int key = 0;
        for (const Column& column : table.columns) {
            FieldTypeInfo type(column.type);
            type.Decimals = column.decimals;
            const int number = kFirstColumn + kColumnStep * int(numbers.size());
            ColumnRecord record(Utf8ToText(column.header), number, type, kColumnWidth);
            record.ID = Utf8ToText(column.xmlName);
            record.Name = record.ID;
            view.InsertColumn(record, -1);
            numbers.push_back(number);
            if (column.key) key = number;
        }
        unit->GetViews().SetView(view);
        if (key) unit->SetKeyColumn(key);
        for (const Row& row : table.rows) {
            RowRecord record;
            for (size_t i = 0; i < row.cells.size(); ++i) {
                if (row.cells[i].empty()) continue;
                CStringW text = Utf8ToText(row.cells[i]);
                if (!unit->CheckAndSetRowCell(record, numbers[i], text)) {
                    Fail(row.line,
                         "\"" + row.cells[i] + "\" does not fit column " + table.columns[i].xmlName);
                    return nullptr;
                }
            }
            unit->GetRows().Append(record, true);
        }
        unit->MarkKeyIndexDirty();
        unit->SetProtectedTable(table.isProtected);
        document->AddUnit(std::move(unit));
        ++tableId;
    }
    document->SetModified(false);
    return document;
}

bool SampleDescription::WriteAll(const std::string& folder) {
    if (!Folders::MakeFolderPath(folder, 0755)) {
        error_ = "cannot make " + folder;
        return false;
    }
    for (int i = 0; i < GetDocumentCount(); ++i) {
        std::unique_ptr<OrvCartella> document = Build(i);
        if (!document) return false;
        const std::string path = folder + "/" + GetFileName(i);
        if (!DocumentSaver::SaveTo(*document, Utf8ToText(path), false, false)) {
            error_ = "cannot write " + path;
            return false;
        }
        // The saved document keeps a lock on its file until it is forgotten.
        DocumentSaver::ForgetDocument(*document);
    }
    return true;
}
