// The topics of the command socket: short items become command strings that
// read back exactly, "SYSTEM" takes its data as one path and nothing else,
// and a transaction no command takes ends with 011 in the reply and in
// get_lasterror alike.
#include "AppTestSupport.h"

#include "app/TDDEServer.h"
#include "services/MsgMgr.h"

#include <filesystem>
#include <fstream>

namespace {

const char kBooks[] = R"(document t.qv2
table Transactions Transactions
column Doc string key Doc
column Amount amount:2 Amount
row 1 | 10.00
row 2 | 20.00
)";

// A double-entry file with VAT and foreign currencies: its kind makes the
// tables whose tabs read "VAT codes" and "Exchange rates".
const char kCurrencyBooks[] = R"(document cur.qv2 100.130
currency CHF
period 20240101 20241231
exchange 6800 6900
table Accounts
fields Account | Description | BClass | Currency
row 1000 | Bank | 1 | CHF
row 3000 | Sales | 4 | CHF
row 6800 | Exchange rate profit | 4 | CHF
row 6900 | Exchange rate loss | 3 | CHF
table ExchangeRates
fields Currency | Description | Rate
row USD | US dollar | 1.25
)";

// A double-entry file with VAT in one currency, for imports.
const char kCompanyBooks[] = R"(document company.qv2 100.110
currency CHF
period 20240101 20241231
table Accounts
fields Account | Description | BClass
row 1000 | Bank | 1
row 3000 | Sales | 4
)";

std::string Value(const CmdExecute_param& request, const char16_t* key) {
    CStringW value;
    request.values.GetValue(CStringW(key), value);
    return TextToUtf8(value);
}

} // namespace

class TDDEServerTest : public AppTestBase {
protected:
    void SetUp() override {
        AppTestBase::SetUp();
        WriteSamples(kBooks);
    }
    CmdExecute_param Connect(const std::string& text, bool request) {
        CmdExecute_param param;
        TDDEServer server(app_->GetExecutor());
        if (request)
            server.OnRequest(CStringW(u"CONNECT"), Utf8ToText(text), param);
        else
            server.OnExecute(CStringW(u"connect"), Utf8ToText(text), param);
        return param;
    }
};

TEST(TDDEServerTranslationTest, EveryItemReadsBackWithItsFieldsExactly) {
    // Fields with blanks, quotes, inner and trailing backslashes, nothing at
    // all and characters beyond ASCII.
    const std::vector<std::string> awkward = {"/home/u/a b/t.qv2", "say \"hi\"", "C:\\x\\y", "end\\",
                                              "end\\\\",           "\\\"",       "",         "Zürich € 中",
                                              " leading",          "x\"\\",      "a;b",
                                              "trailing ",         " both  "};
    const struct {
        const char* item;
        const char* command;
        std::vector<const char16_t*> keys;
        bool namesFlag;
    } items[] = {
        {"DOC_OPEN", "file_open", {u"cmd_file"}, false},
        {"DOC_SAVE", "file_save", {u"cmd_file"}, false},
        {"DOC_CLOSE", "file_close", {u"cmd_file"}, false},
        {"DOC_STATISTICS", "fileinfo", {u"cmd_file"}, false},
        {"ACC_ACCOUNTCARD",
         "acc_accountcard",
         {u"cmd_file", u"cmd_p1", u"period_begin", u"period_end"},
         false},
        {"ACC_VATREPORT", "acc_vatreport", {u"cmd_file", u"period_begin", u"period_end"}, false},
        {"ACC_EXTERNALREPORT", "acc_externalreport", {u"cmd_file", u"cmd_p1", u"cmd_p2"}, false},
        {"ACC_BALANCEPERIOD", "acc_balanceperiod", {u"cmd_file", u"period_begin", u"period_end"}, false},
        {"ACC_RECALCULATESIMPLE", "calc_simple", {u"cmd_file"}, false},
        {"TABLEINFO", "get_tableinfo", {u"cmd_file", u"cmd_table"}, true},
        {"GETLINE", "get_line", {u"cmd_file", u"cmd_table", u"cmd_row"}, true},
        {"GETCELL", "get_cell", {u"cmd_file", u"cmd_table", u"cmd_row", u"cmd_column"}, true},
    };
    for (const auto& item : items) {
        for (size_t start = 0; start < awkward.size(); ++start) {
            // The fields never hold ';' (it separates them): skip that value here.
            std::vector<std::string> fields;
            std::string text = item.item;
            for (size_t k = 0; k < item.keys.size(); ++k) {
                std::string field = awkward[(start + k) % awkward.size()];
                if (field.find(';') != std::string::npos) field = "plain";
                fields.push_back(field);
                text += ";" + field;
            }
            SCOPED_TRACE(text);
            bool fault = true;
            const CStringW command = TDDEServer::TranslateShortcutItem(Utf8ToText(text), fault);
            EXPECT_FALSE(fault);
            CmdExecute_param request;
            request.ReadCommandString(command);
            EXPECT_EQ(TextToUtf8(request.cmd), item.command);
            for (size_t k = 0; k < item.keys.size(); ++k)
                EXPECT_EQ(Value(request, item.keys[k]), fields[k]) << TextToUtf8(CStringW(item.keys[k]));
            // Without "XML" the table and column go by their displayed names.
            if (item.namesFlag) {
                EXPECT_FALSE(request.useXmlNames);
            }
        }
    }
    bool fault = false;
    CmdExecute_param xml;
    xml.ReadCommandString(TDDEServer::TranslateShortcutItem(Utf8ToText("GETCELL;f;T;1;C;XML"), fault));
    EXPECT_TRUE(xml.useXmlNames);
    // Anything else is no short item, and item names are compared as written.
    EXPECT_FALSE(TDDEServer::TranslateShortcutItem(Utf8ToText("getcell;f;T;1;C"), fault).HasText());
    EXPECT_FALSE(TDDEServer::TranslateShortcutItem(Utf8ToText("cmd=get_cell"), fault).HasText());
    // A command string cannot carry TAB, CR or LF.
    for (const char* bad : {"DOC_OPEN;a\tb", "GETCELL;f;T;1\r;C", "ACC_VATREPORT;f;2024\n"}) {
        EXPECT_FALSE(TDDEServer::TranslateShortcutItem(Utf8ToText(bad), fault).HasText()) << bad;
        EXPECT_TRUE(fault) << bad;
    }
}

TEST(TDDEServerTranslationTest, ServiceAndTopicIgnoreCase) {
    const struct {
        const char16_t* service;
        const char16_t* topic;
        bool accepted;
    } cases[] = {
        {u"Orvane50", u"CONNECT", true}, {u"orvane50", u"system", true}, {u"VODERI", u"connect", true},
        {u"voderi", u"SYSTEM", true},    {u"Other", u"CONNECT", false},  {u"Orvane50", u"RETVALUE", false},
        {u"", u"CONNECT", false},        {u"Orvane50", u"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TDDEServer::AcceptConnect(CStringW(c.topic), CStringW(c.service)), c.accepted)
            << TextToUtf8(CStringW(c.service)) << " " << TextToUtf8(CStringW(c.topic));
}

TEST_F(TDDEServerTest, RequestsAnswerAndGetLastErrorAgreesWithTheReply) {
    const std::string path = PathOf("t.qv2");
    // Requests read open documents only.
    EXPECT_TRUE(Connect("DOC_OPEN;" + path, false).handled);
    EXPECT_EQ(Answer(Connect("GETCELL;" + path + ";Transactions;2;Amount;XML", true)), "20.00");
    const CmdExecute_param missing = Connect(
        "[cmd=get_cell cmd_file=" + path + " cmd_table=Transactions cmd_row=99 cmd_column=Amount]", true);
    EXPECT_EQ(missing.errorCode, 7);
    EXPECT_EQ(Answer(missing), "007: COMMAND ERROR:Row not found");
    EXPECT_EQ(Answer(Connect("cmd=get_lasterror", true)),
              "7\t007: COMMAND ERROR:Row not found\t[cmd=get_cell cmd_file=" + path +
                  " cmd_table=Transactions cmd_row=99 cmd_column=Amount]\t");

    // Nothing takes it: 011 in the reply and in get_lasterror.
    const CmdExecute_param nothing = Connect("cmd=nothing", false);
    EXPECT_FALSE(nothing.handled);
    EXPECT_EQ(nothing.errorCode, 11);
    EXPECT_EQ(Answer(Connect("cmd=get_lasterror", true)), "11\t011: COMMAND ERROR:Unknown command: nothing\tcmd=nothing\t");
    // A field a command string cannot carry: nothing runs, 011.
    const CmdExecute_param tab = Connect("GETCELL;" + path + ";Trans\tactions;1;Amount", true);
    EXPECT_EQ(tab.errorCode, 11);
    EXPECT_EQ(Answer(tab), "011: COMMAND ERROR:A field holds a tab or a line break, which a command cannot carry");
    // A request on "SYSTEM" runs nothing and has no data; its error says why
    // and names what was sent. An execute without data says so too.
    CmdExecute_param system;
    TDDEServer server(app_->GetExecutor());
    EXPECT_FALSE(server.OnRequest(CStringW(u"SYSTEM"), Utf8ToText(path), system));
    EXPECT_FALSE(system.answer.HasText());
    EXPECT_EQ(system.errorCode, 11);
    EXPECT_EQ(TextToUtf8(system.errorText),
              "011: COMMAND ERROR:The SYSTEM topic answers no request; it opens the file an execute sends: " +
                  path);
    for (const char16_t* topic : {u"SYSTEM", u"CONNECT"}) {
        CmdExecute_param empty;
        EXPECT_FALSE(server.OnExecute(CStringW(topic), CStringW(), empty));
        EXPECT_EQ(TextToUtf8(empty.errorText),
                  "011: COMMAND ERROR:The execute carries no data: nothing to run");
    }
}

TEST_F(TDDEServerTest, SystemTakesItsDataAsOnePathAndNeverAsCommands) {
    TDDEServer server(app_->GetExecutor());
    const std::string path = PathOf("t.qv2");
    const std::string evil =
        path + " cmd=file_saveas cmd_p1=" + PathOf("evil.qv2") + " log_file=" + PathOf("evil.log");
    CmdExecute_param smuggled;
    EXPECT_TRUE(server.OnExecute(CStringW(u"SYSTEM"), Utf8ToText(evil), smuggled));
    EXPECT_EQ(TextToUtf8(smuggled.cmd), "file_open");
    EXPECT_EQ(TextToUtf8(smuggled.cmd_file), evil);
    EXPECT_FALSE(smuggled.log_file.HasText());
    EXPECT_EQ(smuggled.errorCode, 4);
    EXPECT_FALSE(std::filesystem::exists(PathOf("evil.qv2")));
    EXPECT_FALSE(std::filesystem::exists(PathOf("evil.log")));

    // The desktop's quotes around a path with a blank are taken off once.
    std::filesystem::copy_file(path, PathOf("a b.qv2"));
    CmdExecute_param quoted;
    EXPECT_TRUE(server.OnExecute(CStringW(u"SYSTEM"), Utf8ToText("\"" + PathOf("a b.qv2") + "\""), quoted));
    EXPECT_EQ(quoted.errorCode, 0);
    EXPECT_EQ(Answer(Connect("GETCELL;" + PathOf("a b.qv2") + ";Transactions;1;Amount;XML", true)), "10.00");

    // A short item's field cannot add keys of its own either.
    Connect("DOC_SAVE;" + path + " cmd=file_saveas cmd_p1=" + PathOf("evil.qv2"), false);
    EXPECT_FALSE(std::filesystem::exists(PathOf("evil.qv2")));
}

TEST_F(TDDEServerTest, ATableGoesByItsXmlNameItsNameAndItsTabText) {
    WriteSamples(kCurrencyBooks);
    const std::string path = PathOf("cur.qv2");
    ASSERT_EQ(Connect("DOC_OPEN;" + path, false).errorCode, 0);
    const struct {
        std::string transaction;
        std::string answer;
    } cases[] = {
        {"TABLEINFO;" + path + ";VAT codes", "VatCodes"},
        {"TABLEINFO;" + path + ";vat CODES", "VatCodes"},
        {"TABLEINFO;" + path + ";VatCodes", "VatCodes"},
        {"TABLEINFO;" + path + ";VatCodes;;XML", "VatCodes"},
        {"TABLEINFO;" + path + ";VAT codes;;XML", "VatCodes"},
        {"TABLEINFO;" + path + ";Exchange rates", "ExchangeRates"},
        {"TABLEINFO;" + path + ";ExchangeRates;;xml", "ExchangeRates"},
        {"cmd=get_tableinfo cmd_file=" + path + " cmd_table=\"Exchange rates\"", "ExchangeRates"},
        {"cmd=get_tableinfo cmd_file=" + path + " cmd_table=Transactions", "Transactions"},
        // Not a name of any table.
        {"TABLEINFO;" + path + ";VAT code", "005: COMMAND ERROR:Table not found"},
        {"TABLEINFO;" + path + ";vatcodes;;XML", "VatCodes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.transaction);
        const CmdExecute_param request = Connect(c.transaction, true);
        if (c.answer.find("COMMAND ERROR") != std::string::npos) {
            EXPECT_EQ(request.errorCode, 5);
            EXPECT_EQ(Answer(request), c.answer);
            continue;
        }
        EXPECT_EQ(request.errorCode, 0) << TextToUtf8(request.errorText);
        EXPECT_NE(Answer(request).find("TableNameXml\t" + c.answer + "\r\n"), std::string::npos)
            << Answer(request);
    }
    // Lines and cells are read through the tab text too.
    EXPECT_EQ(Answer(Connect("GETCELL;" + path + ";Exchange rates;Currency=USD;Description", true)),
              "US dollar");
}

TEST_F(TDDEServerTest, AnImportAnswersHowManyMessagesItsRowsRaisedAndTheFirst) {
    WriteSamples(kCompanyBooks);
    const std::string path = PathOf("company.qv2");
    ASSERT_EQ(Connect("DOC_OPEN;" + path, false).errorCode, 0);
    const std::string header = "Date\tDescription\tAccountDebit\tAccountCredit\tAmount\n";
    const struct {
        const char* rows;
        bool request;
        const char* errorText;
        int messages;
    } cases[] = {
        // A clean import answers as it always did: nothing.
        {"20240105\tSale\t1000\t3000\t100.00\n", false, "", 0},
        {"20240105\tSale\t1000\t3000\t100.00\n", true, "", 0},
        // A negative amount is turned: one message.
        {"20240110\tRefund\t1000\t3000\t-50.00\n", false,
         "1 message: [Transactions : Row 4,Column Amount] \"-50.00\" negative amount: debit and credit "
         "accounts exchanged",
         1},
        // A date refused (and the row then without one), an amount that is
        // no number, an account that is not there and a turned row: all
        // counted, the first raised quoted.
        {"20240230\tBad date\t1000\t3000\t10.00\n"
         "20240111\tNo number\t1000\t3000\tten\n"
         "20240112\tNo account\t9999\t3000\t10.00\n"
         "20240113\tRefund\t1000\t3000\t-5.00\n",
         true, "5 messages; the first: [Transactions : Row 5,Column Date] \"20240230\" Invalid date ", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        std::ofstream(PathOf("rows.txt"), std::ios::trunc) << header << c.rows;
        const CmdExecute_param import =
            Connect("cmd=import cmd_file=" + path + " cmd_table=Transactions cmd_p1=" + PathOf("rows.txt"),
                    c.request);
        EXPECT_TRUE(import.handled);
        EXPECT_EQ(import.errorCode, 0);
        const MsgMgr* messages = GetMsgMgr();
        ASSERT_NE(messages, nullptr);
        EXPECT_EQ(messages->GetCount(), c.messages);
        const std::string text = TextToUtf8(import.errorText);
        EXPECT_EQ(text, c.errorText);
        // A request with no answer of its own answers the same text, and
        // get_lasterror tells it too.
        if (c.request) {
            EXPECT_EQ(Answer(import), text);
        }
        // (Error code 0 is told as an empty field.)
        EXPECT_EQ(Answer(Connect("cmd=get_lasterror", true)).substr(0, text.size() + 2), "\t" + text + "\t");
    }
    // A command that fails answers its error, whatever messages it raised.
    const CmdExecute_param missing = Connect(
        "cmd=import cmd_file=" + path + " cmd_table=Transactions cmd_p1=" + PathOf("none.txt"), false);
    EXPECT_EQ(missing.errorCode, 13);
    EXPECT_EQ(TextToUtf8(missing.errorText).rfind("013: COMMAND ERROR:", 0), 0u)
        << TextToUtf8(missing.errorText);
}
