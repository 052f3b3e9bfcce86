#pragma once
// The sample documents of the repository, described as text and built with
// the program's own libraries (the command language cannot create a
// document). One line per statement; '#' starts a comment line:
//
//   document books.qv2                      a document of the plain table kind
//   header Sample books                     its left header text
//   table Transactions Transactions         a table: XML name, displayed name
//   column Doc string key Document          a column: XML name, type, "key"
//                                           for the key column, header text
//   column Amount amount:2 Amount           types: string, number[:decimals],
//                                           amount[:decimals], date, time, bool
//   row 17 | 20240315 | Chairs | 1250.00    the cells in column order, stored
//                                           form, '|' between them
//   protected                               the table refuses changes
//
// A document of another file kind names the kind after its file name; the
// logic of the kind creates its tables, and the description only fills them
// (currency and period need a kind with accounting properties):
//
//   document company.qv2 100.110            group.kind (default variant)
//   currency CHF                            the base currency
//   period 20240101 20241231                opening and closing date
//   exchange 6800 6900                      the exchange rate profit and loss
//                                           accounts (double entry with foreign
//                                           currencies; the chart must hold them)
//   unposted                                saved as filled, without the
//                                           recheck: stored balances stay as
//                                           described (a damaged file)
//   table Accounts                          a table of the kind, by XML name
//   fields Group | Account | Description    the columns the rows fill, by XML
//                                           name; rows follow as above
//
// The empty rows a new table starts with are dropped before the rows are
// added; rows the kind made with content (e.g. Totals) stay.
//
// Examples, the documents File > New offers to start from, are listed in a
// template list (".cfg") written beside them:
//
//   country CH Switzerland                  a country File > New lists (a
//                                           statement of its own, anywhere)
//   example CH;ENU Company with VAT         the document is an example: the
//                                           country codes and language
//                                           abbreviations it is meant for,
//                                           ';' between them, and its title
//
// An example must be of a file kind that File > New offers.
//
// Every cell goes through the column's type check, so a description with a
// value its column cannot hold is refused with its line number.

#include <memory>
#include <string>
#include <vector>

class ODTabDati;
class OrvCartella;

class SampleDescription {
public:
    // False, with the first error, for a malformed description.
    bool Parse(const std::string& text);
    bool ReadFile(const std::string& path);

    int GetDocumentCount() const { return int(documents_.size()); }
    const std::string& GetFileName(int index) const { return documents_.at(size_t(index)).fileName; }
    // The document built (not saved; its kind must be registered); null,
    // with the error, when a cell is refused or a table or column is unknown.
    std::unique_ptr<OrvCartella> Build(int index);
    // Every document built and saved in folder (made when missing).
    bool WriteAll(const std::string& folder);
    bool IsExample(int index) const { return !documents_.at(size_t(index)).exampleTitle.empty(); }
    // The examples only, built and saved in folder (made when missing).
    bool WriteExamples(const std::string& folder);
    // The template-list lines of the declared countries and of the examples,
    // whose files are named relative to the list.
    void AddTemplateListLines(std::vector<std::string>& countryLines, std::vector<std::string>& exampleLines) const;
    const std::string& GetError() const { return error_; }

private:
    struct Column {
        std::string xmlName;
        std::string header;
        int type = 0;
        int decimals = 0;
        bool key = false;
    };
    struct Row {
        int line = 0;
        std::vector<std::string> cells;
    };
    struct Table {
        std::string xmlName;
        std::string name;
        bool isProtected = false;
        std::vector<Column> columns;
        // Documents of a file kind: the XML names of the columns the rows fill.
        std::vector<std::string> fields;
        int fieldsLine = 0;
        std::vector<Row> rows;
    };
    struct Document {
        std::string fileName;
        std::string header;
        // 0: the plain table kind.
        int group = 0;
        int kind = 0;
        std::string currency;
        std::string openingDate;
        std::string closingDate;
        bool unposted = false;
        std::string exchangeProfitAccount;
        std::string exchangeLossAccount;
        int exchangeLine = 0;
        // Examples: the codes they are meant for and the title File > New shows.
        std::string exampleCodes;
        std::string exampleTitle;
        std::vector<Table> tables;
    };
    struct Country {
        std::string code;
        std::string name;
    };

    bool ParseLine(const std::string& keyword, const std::string& rest, int line);
    bool ParseKindLine(Document& document, const std::string& keyword, const std::string& rest, int line);
    bool ParseExampleLine(Document& document, const std::string& rest, int line);
    bool ParseCountryLine(const std::string& rest, int line);
    bool WriteDocuments(const std::string& folder, bool examplesOnly);
    bool Fail(int line, const std::string& what);
    std::unique_ptr<OrvCartella> BuildPlain(const Document& described);
    std::unique_ptr<OrvCartella> BuildOfKind(const Document& described);
    bool SetExchangeAccounts(OrvCartella& document, const Document& described);
    // Appends the described rows; columns holds the column number of each cell.
    bool FillRows(ODTabDati& unit, const Table& table, const std::vector<int>& columns,
                  const std::vector<std::string>& names);

    std::vector<Document> documents_;
    std::vector<Country> countries_;
    std::string error_;
};
