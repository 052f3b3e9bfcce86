/*
 * Turns a line-based text description of sample documents into documents built with the program's
 * own document classes, then saves them or lists them for File > New. Parse resets all state and
 * hands each statement to ParseLine and its helpers, which always extend the most recently opened
 * document and, within it, the most recently opened table. The first bad line stops parsing, and
 * error_ keeps its message with the line number. Build sends one parsed description either to
 * BuildPlain, which defines the tables and columns itself, or to BuildOfKind, which lets the file
 * kind's logic create the tables and only fills them; both end in FillRows. WriteDocuments builds
 * and saves each document in turn, and AddTemplateListLines formats the countries and examples as
 * template-list lines.
 */
#include "tools/SampleDescription.h"

#include "accounting/ContBase.h"
#include "app/TabellaSemplice.h"
#include "core/Utf8.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/DocumentSaver.h"
#include "document/FieldTypeInfo.h"
#include "core/ContCampo.h"
#include "core/ListaContCampo.h"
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
// The account code of an accounting file's Accounts table.
constexpr int kAccountColumn = 1011;

// Strips blanks, tabs and carriage returns at both ends, so CRLF lines read in binary mode lose
// their '\r'; text made only of these characters gives an empty string.
std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::string();
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The first word of text; rest is what follows it, trimmed.
std::string FirstWord(const std::string& text, std::string& rest) {
    // Only blanks and tabs separate words: "  table  Accounts Main " gives "table", with rest
    // "Accounts Main"; a single word leaves rest empty.
    const std::string trimmed = Trim(text);
    const size_t blank = trimmed.find_first_of(" \t");
    if (blank == std::string::npos) {
        rest.clear();
        return trimmed;
    }
    rest = Trim(trimmed.substr(blank));
    return trimmed.substr(0, blank);
}

// Accepts a type name with an optional ':' and exactly one digit: "amount:2" gives kAmount with 2
// decimals, and "string" gives kString with 0. "number:", "number:12" and unknown names fail.
bool ParseType(const std::string& text, int& type, int& decimals) {
    const size_t colon = text.find(':');
    const std::string name = text.substr(0, colon);
    decimals = 0;
    if (colon != std::string::npos) {
        const std::string digits = text.substr(colon + 1);
        // A single digit, so the decimals always lie between 0 and 9.
        if (digits.empty() || digits.size() > 1 || digits[0] < '0' || digits[0] > '9') return false;
        decimals = digits[0] - '0';
    }
    // Only number and amount may carry decimals; "date:2" finds its entry but is refused.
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

// "100.110": group and kind, each of 1 to 3 digits.
bool ParseFileKind(const std::string& text, int& group, int& kind) {
    // A second dot ends up in the kind part and fails the digit test, so "1.2.3" is refused.
    const size_t dot = text.find('.');
    if (dot == std::string::npos) return false;
    auto number = [](const std::string& digits, int& out) {
        if (digits.empty() || digits.size() > 3) return false;
        out = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return false;
            out = out * 10 + (c - '0');
        }
        // Zero is refused, so "0.110" fails, and a kind of 0 can keep meaning the plain table
        // kind.
        return out > 0;
    };
    return number(text.substr(0, dot), group) && number(text.substr(dot + 1), kind);
}

// Checks only the shape yyyymmdd (eight digits); "20241399" passes, since month and day are not
// checked.
bool IsDateText(const std::string& text) {
    if (text.size() != 8) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The cells of a row or the names of a fields statement, '|' between them.
std::vector<std::string> SplitBars(const std::string& text) {
    // Every bar adds a part, so "a||b" gives three parts with an empty middle one, and an empty
    // text gives one empty part.
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t bar = text.find('|', start);
        // When no bar is left, npos as the length takes the rest of the text.
        parts.push_back(Trim(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return parts;
}

// Letters, one group or several with ';' between them.
bool IsCodeList(const std::string& text) {
    // "CH;ENU" passes; "", ";CH", "CH;", "CH;;ENU" and "C1" fail.
    if (text.empty() || text.front() == ';' || text.back() == ';') return false;
    for (char c : text)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ';')) return false;
    return text.find(";;") == std::string::npos;
}

// Whether one of the lists of File > New offers the kind.
bool IsOfferedKind(int group, int kind) {
    // Walks the list ListAllFileTypes fills; GetAt turning false ends the walk, and only group and
    // kind of the parsed key are compared, whatever the variant.
    ListaContCampo offered;
    ListAllFileTypes(offered);
    ContCampo row;
    for (int i = 0; offered.GetAt(i, row); ++i) {
        CStringW key;
        row.GetText(1, key);
        FileTypeTriple type;
        type.Parse(key);
        if (type.GetGroup() == group && type.GetKind() == kind) return true;
    }
    return false;
}

// A field of a template-list line: quoted when it holds a comma.
std::string ListField(const std::string& text) {
    // Titles and names are refused when they hold a double quote, so wrapping in quotes needs no
    // escaping: "Company, Ltd" becomes "\"Company, Ltd\"".
    return text.find(',') == std::string::npos ? text : "\"" + text + "\"";
}

} // namespace

// The first word is the code list and the rest of the line the title, e.g. "CH;ENU Company with
// VAT".
bool SampleDescription::ParseExampleLine(Document& document, const std::string& rest, int line) {
    std::string title;
    const std::string codes = FirstWord(rest, title);
    if (!IsCodeList(codes) || title.empty() || title.find('"') != std::string::npos)
        return Fail(line, "example needs codes (letters, ';' between them) and a title without quotes");
    // The plain table kind (kind 0) never qualifies; any other kind must appear in File > New's
    // lists.
    if (document.kind == 0 || !IsOfferedKind(document.group, document.kind))
        return Fail(line, "an example needs a file kind that File > New offers");
    document.exampleCodes = codes;
    document.exampleTitle = title;
    return true;
}

bool SampleDescription::ParseCountryLine(const std::string& rest, int line) {
    std::string name;
    // Same form as an example line, but the code must be a single group of letters without ';'.
    const std::string code = FirstWord(rest, name);
    if (!IsCodeList(code) || code.find(';') != std::string::npos || name.empty() ||
        name.find('"') != std::string::npos)
        return Fail(line, "country needs a code (letters) and a name without quotes");
    countries_.push_back({code, name});
    return true;
}

bool SampleDescription::ParseKindLine(Document& document, const std::string& keyword, const std::string& rest,
                                      int line) {
    // Reached for currency, period, exchange and fields, all of which only a document with a file
    // kind accepts.
    if (document.kind == 0) return Fail(line, "\"" + keyword + "\" needs a document of a file kind");
    if (keyword == "currency") {
        if (rest.empty() || rest.find_first_of(" \t") != std::string::npos)
            return Fail(line, "currency needs one currency code");
        document.currency = rest;
        return true;
    }
    if (keyword == "period") {
        std::string closing;
        const std::string opening = FirstWord(rest, closing);
        // Both dates have eight digits, so comparing the strings compares the dates: 20240101
        // before 20241231 passes, the reverse fails.
        if (!IsDateText(opening) || !IsDateText(closing) || closing < opening)
            return Fail(line, "period needs an opening and a closing date (yyyymmdd)");
        document.openingDate = opening;
        document.closingDate = closing;
        return true;
    }
    if (keyword == "exchange") {
        std::string loss;
        const std::string profit = FirstWord(rest, loss);
        // The profit account is the first word and the loss account must be the whole remainder;
        // the line is kept so SetExchangeAccounts can report against it later.
        if (profit.empty() || loss.empty() || loss.find_first_of(" \t") != std::string::npos)
            return Fail(line, "exchange needs the profit and the loss account");
        document.exchangeProfitAccount = profit;
        document.exchangeLossAccount = loss;
        document.exchangeLine = line;
        return true;
    }
    // A second fields statement before any row replaces the first.
    if (document.tables.empty()) return Fail(line, "\"fields\" before the first table");
    Table& table = document.tables.back();
    if (!table.rows.empty()) return Fail(line, "fields must come before the rows");
    table.fields = SplitBars(rest);
    for (const std::string& name : table.fields)
        if (name.empty()) return Fail(line, "fields needs XML names between the bars");
    table.fieldsLine = line;
    return true;
}

bool SampleDescription::Fail(int line, const std::string& what) {
    error_ = "line " + std::to_string(line) + ": " + what;
    return false;
}

bool SampleDescription::ReadFile(const std::string& path) {
    // Read in binary and passed whole to Parse; Trim removes the '\r' of Windows line ends.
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
    // A new Parse starts from nothing, so a failed earlier parse leaves no documents behind.
    documents_.clear();
    countries_.clear();
    error_.clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string rest;
        const std::string keyword = FirstWord(line, rest);
        // Blank lines and lines whose first word starts with '#' are skipped but still counted, so
        // reported line numbers match the file.
        if (keyword.empty() || keyword[0] == '#') continue;
        if (!ParseLine(keyword, rest, number)) return false;
    }
    // Country lines alone do not count: at least one document is required.
    if (!documents_.empty()) return true;
    error_ = "no document described";
    return false;
}

bool SampleDescription::ParseLine(const std::string& keyword, const std::string& rest, int line) {
    // Each keyword handled below must appear here; an unlisted word is refused before any branch
    // is tried.
    static const char* const kKeywords[] = {"document", "header",   "table",   "protected", "column",
                                            "row",      "currency", "period",  "fields",    "unposted",
                                            "example",  "country",  "exchange"};
    bool known = false;
    for (const char* k : kKeywords)
        known = known || keyword == k;
    if (!known) return Fail(line, "unknown statement \"" + keyword + "\"");
    if (keyword == "country") return ParseCountryLine(rest, line);
    if (keyword == "document") {
        std::string type;
        const std::string fileName = FirstWord(rest, type);
        // The name is later joined to the folder with '/', so a name holding '/' is refused.
        if (fileName.empty() || fileName.find('/') != std::string::npos)
            return Fail(line, "document needs a file name");
        Document document;
        document.fileName = fileName;
        // Without a file kind the document keeps group and kind 0, the plain table kind.
        if (!type.empty() && !ParseFileKind(type, document.group, document.kind))
            return Fail(line, "\"" + type + "\" is no file kind (group.kind, e.g. 100.110)");
        documents_.push_back(document);
        return true;
    }
    // Every statement from here on extends the last document opened.
    if (documents_.empty()) return Fail(line, "\"" + keyword + "\" before the first document");
    Document& document = documents_.back();
    if (keyword == "header") {
        document.header = rest;
        return true;
    }
    if (keyword == "example") return ParseExampleLine(document, rest, line);
    if (keyword == "unposted") {
        if (document.kind == 0) return Fail(line, "\"unposted\" needs a document of a file kind");
        document.unposted = true;
        return true;
    }
    if (keyword == "currency" || keyword == "period" || keyword == "fields" || keyword == "exchange")
        return ParseKindLine(document, keyword, rest, line);
    if (keyword == "table") {
        std::string name;
        const std::string xmlName = FirstWord(rest, name);
        // A kind's tables are named by the kind.
        if (xmlName.empty() || (name.empty() && document.kind == 0))
            return Fail(line, "table needs an XML name and a name");
        Table table;
        table.xmlName = xmlName;
        table.name = name;
        document.tables.push_back(table);
        return true;
    }
    if (document.tables.empty()) return Fail(line, "\"" + keyword + "\" before the first table");
    Table& table = document.tables.back();
    if (keyword == "protected") {
        table.isProtected = true;
        return true;
    }
    if (keyword == "column") {
        // Plain documents define columns here; documents of a kind name existing columns with
        // fields instead.
        if (document.kind != 0) return Fail(line, "the columns of a file kind come from the kind");
        if (!table.rows.empty()) return Fail(line, "columns must come before the rows");
        Column column;
        std::string after;
        column.xmlName = FirstWord(rest, after);
        std::string header;
        const std::string type = FirstWord(after, header);
        if (column.xmlName.empty() || !ParseType(type, column.type, column.decimals))
            return Fail(line, "column needs an XML name and a known type");
        std::string afterKey;
        // The optional word "key" sits between the type and the header: "column Doc string key
        // Document" makes Doc the key with header "Document".
        if (FirstWord(header, afterKey) == "key") {
            column.key = true;
            header = afterKey;
        }
        // Without header text the XML name is shown as the header.
        column.header = header.empty() ? column.xmlName : header;
        table.columns.push_back(column);
        return true;
    }
    // What is left is a row.
    Row row{line, SplitBars(rest)};
    // Only row reaches this point, since every other keyword returned above.
    if (document.kind != 0 && table.fields.empty()) return Fail(line, "rows need their fields first");
    // Fewer cells than columns are allowed; the missing trailing cells are left unset. Even "row"
    // with nothing after it yields one empty cell, so it needs at least one column or field.
    const size_t limit = document.kind != 0 ? table.fields.size() : table.columns.size();
    if (row.cells.size() > limit) return Fail(line, "more cells than columns");
    table.rows.push_back(row);
    return true;
}

std::unique_ptr<OrvCartella> SampleDescription::Build(int index) {
    // An index out of range gives null without setting an error.
    if (index < 0 || index >= GetDocumentCount()) return nullptr;
    const Document& described = documents_[size_t(index)];
    std::unique_ptr<OrvCartella> document =
        described.kind != 0 ? BuildOfKind(described) : BuildPlain(described);
    // The built document is marked unmodified, whatever the build steps did.
    if (document) document->SetModified(false);
    return document;
}

bool SampleDescription::FillRows(ODTabDati& unit, const Table& table, const std::vector<int>& columns,
                                 const std::vector<std::string>& names) {
    // columns[i] and names[i] belong to cell i; the parser kept the cell count within their size.
    for (const Row& row : table.rows) {
        RowRecord record;
        for (size_t i = 0; i < row.cells.size(); ++i) {
            // Empty cells are not set, so "a | | c" leaves the middle column at its default.
            if (row.cells[i].empty()) continue;
            CStringW text = Utf8ToText(row.cells[i]);
            // Each cell goes through the table's own check for its column; the first refused cell
            // stops the build with the row's line.
            if (!unit.CheckAndSetRowCell(record, columns[i], text))
                return Fail(row.line, "\"" + row.cells[i] + "\" does not fit column " + names[i]);
        }
        unit.GetRows().Append(record, true);
    }
    // Rows were appended directly, so the key index is marked for rebuilding.
    unit.MarkKeyIndexDirty();
    unit.SetProtectedTable(table.isProtected);
    return true;
}

std::unique_ptr<OrvCartella> SampleDescription::BuildPlain(const Document& described) {
    // The plain table kind with the default variant; its logic must be registered for the document
    // to be set up.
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
    // Tables get numbers 100, 101, ... in description order, which also sets their display order.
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
        std::vector<std::string> names;
        // 0 means no key column; column numbers start at 1010, so 0 never names one.
        int key = 0;
        for (const Column& column : table.columns) {
            FieldTypeInfo type(column.type);
            type.Decimals = column.decimals;
            // The third column gets 1010 + 10 * 2 = 1030; numbers and names grow together with the
            // view.
            const int number = kFirstColumn + kColumnStep * int(numbers.size());
            ColumnRecord record(Utf8ToText(column.header), number, type, kColumnWidth);
            record.ID = Utf8ToText(column.xmlName);
            record.Name = record.ID;
            view.InsertColumn(record, -1);
            numbers.push_back(number);
            names.push_back(column.xmlName);
            // When several columns are marked key, the last one wins.
            if (column.key) key = number;
        }
        unit->GetViews().SetView(view);
        if (key) unit->SetKeyColumn(key);
        if (!FillRows(*unit, table, numbers, names)) return nullptr;
        document->AddUnit(std::move(unit));
        ++tableId;
    }
    return document;
}

std::unique_ptr<OrvCartella> SampleDescription::BuildOfKind(const Document& described) {
    // For logging only: group 100 and kind 110 give "100.110".
    const std::string kindText = std::to_string(described.group) + "." + std::to_string(described.kind);
    const NewFileDescriptor descriptor(described.group, described.kind, FileTypeTriple::kDefaultVariant);
    auto document = std::make_unique<OrvCartella>(descriptor);
    std::unique_ptr<OrvAction> logic = CreateFileKindLogic(document.get(), descriptor);
    if (!logic) {
        error_ = "no logic registered for the file kind " + kindText;
        return nullptr;
    }
    document->SetAction(std::move(logic));
    // The accounting properties are set before SetupNewDocument, so the tables it creates see the
    // described currency and dates.
    if (auto* accounting = dynamic_cast<ContBase*>(document->GetAction())) {
        AccountingProperties& properties = accounting->GetProperties();
        if (!described.currency.empty()) properties.baseCurrency = Utf8ToText(described.currency);
        if (!described.openingDate.empty()) properties.openingDate = Utf8ToText(described.openingDate);
        if (!described.closingDate.empty()) properties.closingDate = Utf8ToText(described.closingDate);
    } else if (!described.currency.empty() || !described.openingDate.empty()) {
        error_ = "the file kind " + kindText + " has no accounting properties";
        return nullptr;
    }
    if (!document->SetupNewDocument()) {
        error_ = "the tables of the file kind " + kindText + " cannot be created";
        return nullptr;
    }
    document->GetBaseData().Intestazione1 = Utf8ToText(described.header);
    for (const Table& table : described.tables) {
        // Tables are found by XML name among those the kind created; a name that is not a table
        // counts as missing.
        OrvDataUnit* found = document->FindUnitByXmlName(Utf8ToText(table.xmlName), true);
        ODTabDati* unit = found && found->IsTable() ? static_cast<ODTabDati*>(found) : nullptr;
        if (!unit) {
            error_ = "the file kind " + kindText + " has no table " + table.xmlName;
            return nullptr;
        }
        std::vector<int> numbers;
        // Each field's XML name is looked up among the table's columns, so numbers[i] holds the
        // column of cell i.
        for (const std::string& name : table.fields) {
            int number = 0;
            if (!unit->GetBaseColumns().FindColumnById(Utf8ToText(name), number, true)) {
                Fail(table.fieldsLine, "table " + table.xmlName + " has no column " + name);
                return nullptr;
            }
            numbers.push_back(number);
        }
        if (!table.name.empty()) unit->SetName(Utf8ToText(table.name));
        // The empty rows a new table starts with would stay before the described ones.
        if (!table.rows.empty())
            for (int i = unit->GetRowCount() - 1; i >= 0; --i)
                if (const RowRecord* row = unit->GetRows().RowAt(i); row && row->IsEmpty())
                    unit->RemoveRowAt(i);
        if (!FillRows(*unit, table, numbers, table.fields)) return nullptr;
    }
    // The references of the logic follow the tables as they now are.
    if (auto* accounting = dynamic_cast<ContBase*>(document->GetAction());
        accounting && !accounting->BindTables()) {
        error_ = "the tables of the file kind " + kindText + " do not bind";
        return nullptr;
    }
    // Runs after BindTables, since it reads the bound accounts table.
    if (!described.exchangeProfitAccount.empty() && !SetExchangeAccounts(*document, described))
        return nullptr;
    // An accounting sample is saved checked and posted, as a user's file would be.
    if (auto* accounting = dynamic_cast<ContBase*>(document->GetAction()); accounting && !described.unposted)
        accounting->RecheckAll();
    return document;
}

bool SampleDescription::SetExchangeAccounts(OrvCartella& document, const Document& described) {
    // Refused unless the kind is double entry with foreign currencies, reported at the exchange
    // line.
    auto* accounting = dynamic_cast<ContBase*>(document.GetAction());
    if (!accounting || !accounting->IsDoubleEntry() || !accounting->GetProperties().multiCurrency)
        return Fail(described.exchangeLine,
                    "exchange needs a double-entry file kind with foreign currencies");
    // A revaluation books on these accounts: the chart must hold both.
    const ODTabDati* accounts = accounting->GetAccounts();
    // Both codes must match a cell in the account column of some row of the chart; the first
    // missing one is reported.
    for (const std::string* code : {&described.exchangeProfitAccount, &described.exchangeLossAccount}) {
        const CStringW wanted = Utf8ToText(*code);
        bool found = false;
        for (int row = 0; accounts && row < accounts->GetRowCount() && !found; ++row)
            found = accounts->GetRows().RowAt(row)->CellEquals(kAccountColumn, wanted);
        if (!found) return Fail(described.exchangeLine, "the chart has no account " + *code);
    }
    // Set only after both accounts were found, so a failure leaves the properties unchanged.
    accounting->GetProperties().exchangeProfitAccount = Utf8ToText(described.exchangeProfitAccount);
    accounting->GetProperties().exchangeLossAccount = Utf8ToText(described.exchangeLossAccount);
    return true;
}

bool SampleDescription::WriteAll(const std::string& folder) {
    return WriteDocuments(folder, false);
}

bool SampleDescription::WriteExamples(const std::string& folder) {
    return WriteDocuments(folder, true);
}

void SampleDescription::AddTemplateListLines(std::vector<std::string>& countryLines,
                                             std::vector<std::string>& exampleLines) const {
    // Lines are appended, so several descriptions can add to the same lists; e.g.
    // "COUNTRY,CH,Switzerland".
    for (const Country& country : countries_)
        countryLines.push_back("COUNTRY," + country.code + "," + ListField(country.name));
    // Only examples give a line: "100,110,,Company with VAT,company.qv2,CH;ENU", the third field
    // left empty.
    for (const Document& document : documents_)
        if (!document.exampleTitle.empty())
            exampleLines.push_back(std::to_string(document.group) + "," + std::to_string(document.kind) + ",," +
                                   ListField(document.exampleTitle) + "," + ListField(document.fileName) + "," +
                                   document.exampleCodes);
}

bool SampleDescription::WriteDocuments(const std::string& folder, bool examplesOnly) {
    // The folder and any missing parents are made with mode 0755.
    if (!Folders::MakeFolderPath(folder, 0755)) {
        error_ = "cannot make " + folder;
        return false;
    }
    for (int i = 0; i < GetDocumentCount(); ++i) {
        // Non-examples are skipped without being built.
        if (examplesOnly && !IsExample(i)) continue;
        std::unique_ptr<OrvCartella> document = Build(i);
        if (!document) return false;
        // The first build or save that fails stops the loop; files saved before it stay in the
        // folder, and Build has already set the error.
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
