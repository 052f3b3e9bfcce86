#include "services/CmdExecute_param.h"

#include "core/CharClass.h"
#include "core/LangString.h"

CmdExecute_param::CmdExecute_param(OrvCartella* forDocument, OrvDataUnit* forUnit)
    : document(forDocument), unit(forUnit), externalCaller(false) {}

void CmdExecute_param::ReadCommandLine(const ContCampo& arguments) {
    plainArguments.Clear();
    ContCampo switches;
    int switchKey = 1;
    int plainKey = 1;
    CStringW argument;
    const int last = arguments.MaxKey();
    for (int k = 2; k <= last; ++k) {
        arguments.GetText(k, argument);
        if (!argument.HasText()) continue;
        if (argument.GetAt(0) == u'-')
            switches.SetText(switchKey++, argument);
        else
            plainArguments.SetText(plainKey++, argument);
    }
    ParsePairs(switches);
}

void CmdExecute_param::ReadCommandString(const CStringW& text) {
    CStringW flat(text);
    flat.ReplaceChar(u'\t', u' ');
    flat.ReplaceChar(u'\r', u' ');
    flat.ReplaceChar(u'\n', u' ');
    ContCampo items;
    items.SplitText(flat, u' ', true, ContCampo::kQuoteAnywhere);
    ParsePairs(items);
}

void CmdExecute_param::ParsePairs(const ContCampo& items) {
    CStringW item, name, value;
    const int last = items.MaxKey();
    for (int k = 1; k <= last; ++k) {
        items.GetText(k, item);
        item.TrimChar(u' ');
        if (item.GetAt(0) == u'-') item.DeleteFirst();
        unsigned equals = 0;
        if (item.FindChar(u'=', equals)) {
            item.Mid(name, 0, equals);
            item.TailFrom(value, equals + 1);
        } else {
            name = item;
            value.Clear();
        }
        name.MakeLower();
        values.Set(name, value);
    }
    ReadKeys();
}

void CmdExecute_param::ReadKeys() {
    const struct {
        const char16_t* name;
        CStringW CmdExecute_param::*field;
    } fixedKeys[] = {
        {u"cmd", &CmdExecute_param::cmd},
        {u"cmd_file", &CmdExecute_param::cmd_file},
        {u"cmd_pw", &CmdExecute_param::cmd_pw},
        {u"cmd_table", &CmdExecute_param::cmd_table},
        {u"cmd_column", &CmdExecute_param::cmd_column},
        {u"cmd_row", &CmdExecute_param::cmd_row},
        {u"cmd_p1", &CmdExecute_param::cmd_p1},
        {u"cmd_p2", &CmdExecute_param::cmd_p2},
        {u"cmd_p3", &CmdExecute_param::cmd_p3},
        {u"log_file", &CmdExecute_param::log_file},
        {u"cmd_op", &CmdExecute_param::cmd_op},
    };
    for (const auto& key : fixedKeys)
        values.GetValue(CStringW(key.name), this->*key.field);
    CStringW value;
    values.GetValue(CStringW(u"cmd_exit"), value);
    if (value.EqualsText(u"1")) exitAfter = true;
    values.GetValue(CStringW(u"cmd_names"), value);
    ParseLetterOption(value, u'A', useXmlNames);
}

void CmdExecute_param::SetError(int code, const CStringW& detail) {
    // 1, 13 and 14 name what was missing or unreadable; 11 has many causes, and
    // its caller gives the whole text as detail.
    static const struct {
        int code;
        int textId;
    } messages[] = {{1, 3290}, {4, 3085}, {5, 3086}, {6, 3087}, {7, 3088}, {8, 3089}, {13, 3291}, {14, 3292}};
    if (code == kErrorNotCarriedOut) {
        SetErrorText(code, detail);
        return;
    }
    CStringW message;
    for (const auto& m : messages) {
        if (m.code != code) continue;
        message = LoadLangString(m.textId);
        if (detail.HasText()) message.ReplaceFirst(CStringW(u"@1"), detail);
    }
    SetErrorText(code, message);
}

void CmdExecute_param::SetErrorText(int code, const CStringW& text) {
    errorCode = code;
    errorText.SetInt(code, true);
    errorText.PadTo(u'0', 3, false);
    errorText += CStringW(u": ");
    errorText += LoadLangString(3092);
    errorText += text;
}

bool CmdExecute_param::QuoteValue(const CStringW& value, CStringW& out) {
    const std::u16string_view units = value.Characters();
    if (units.find_first_of(u"\t\r\n") != std::u16string_view::npos) return false;
    size_t end = units.size();
    while (end > 0 && units[end - 1] == u'\\') --end;
    std::u16string quoted(1, u'"');
    for (size_t i = 0; i < end; ++i) {
        if (units[i] == u'"') quoted.push_back(u'\\');
        quoted.push_back(units[i]);
    }
    quoted.push_back(u'"');
    quoted.append(units.substr(end));
    out.SetText(quoted.data(), unsigned(quoted.size()));
    return true;
}

void ParseLetterOption(const CStringW& options, char16_t letter, bool& flag) {
    if (options.ContainsChar(letter)) flag = true;
    if (options.ContainsChar(ToLowerW(letter))) flag = false;
}
