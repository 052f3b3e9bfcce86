/*
 * Builds the text of one message: a position part named through the resolver, then the quoted
 * subject and the text.
 */
#include "services/MessageRecord.h"

#include "services/MessageTargetResolver.h"
#include "core/LangString.h"
#include "core/Utf8.h"

#include <cstdint>
#include <string>

namespace {

// The shown row number; 64-bit so the last possible row index still counts up.
CStringW ShownRowNumber(int row) {
    return Utf8ToText(std::to_string(int64_t(row) + 1));
}

} // namespace

MessageRecord::MessageRecord(const DataUnitRef& unit, int row, int column, const CStringW& subject,
                             const CStringW& text, int helpId)
    : unit(unit), row(row), column(column), subject(subject), text(text), helpId(helpId) {}

CStringW MessageRecord::FormatMessageText(const MessageTargetResolver* resolver) {
    CStringW out;
    // The names are used only when the unit has a document serial and a resolver still finds it
    // open; otherwise only the row is shown.
    if (!unit.IsNone() && resolver && resolver->IsUnitOpen(unit)) {
        if (column > 0) {
            CStringW name;
            // columnName is overwritten only when a name is found, so a name from an earlier call
            // stays when the resolver has none now.
            if (resolver->GetColumnDisplayName(unit, column, name)) columnName = name;
        }
        out += resolver->GetUnitDisplayName(unit);
        // The separator needs a unit name before it and a row or column after it.
        if (out.HasText() && (row >= 0 || column > 0)) out += CStringW(u" : ");
        if (row >= 0) {
            out += LoadLangString(kTextRow);
            out += u' ';
            out += ShownRowNumber(row);
            // A comma without a blank, as in "Row 5,Column Amount".
            if (columnName.HasText()) out += u',';
        }
        if (columnName.HasText()) {
            out += LoadLangString(kTextColumn);
            out += u' ';
            out += columnName;
        }
        // Brackets are added only when something was written, so a unit with no name, row or
        // column name gives an empty part.
        if (out.HasText()) {
            CStringW enclosed(u"[");
            enclosed += out;
            enclosed += CStringW(u"] ");
            out = enclosed;
        }
        return out;
    }
    // Without an open unit, row 4 gives the row text, a blank, 5 and a trailing blank.
    if (row >= 0) {
        out += LoadLangString(kTextRow);
        out += u' ';
        out += ShownRowNumber(row);
        out += u' ';
    }
    return out;
}

CStringW MessageRecord::FormatLine(bool subjectOnOwnLine, const MessageTargetResolver* resolver) {
    CStringW line = FormatMessageText(resolver);
    // An empty subject adds neither quotes nor separator.
    if (subject.HasText()) {
        line += u'"';
        line += subject;
        line += u'"';
        if (subjectOnOwnLine)
            line += CStringW(u"\r\n");
        else
            line += u' ';
    }
    line += text;
    return line;
}
