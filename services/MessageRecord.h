#pragma once
// One message of the message manager: the unit, row and column it is about,
// a short subject, the text and its help topic.

#include "services/DataUnitRef.h"
#include "core/CStringW.h"

class MessageTargetResolver;

class MessageRecord {
public:
    static constexpr int kRowNone = -1;
    static constexpr int kColumnNone = 0;
    // Texts of the position part.
    static constexpr int kTextColumn = 3261;
    static constexpr int kTextRow = 3262;

    MessageRecord() = default;
    MessageRecord(const DataUnitRef& unit, int row, int column, const CStringW& subject, const CStringW& text,
                  int helpId);
    MessageRecord(const MessageRecord&) = default;
    MessageRecord& operator=(const MessageRecord&) = default;
    virtual ~MessageRecord() = default;

    // The position part, e.g. "[Transactions : Row 5,Column Amount] ". Names
    // come from the resolver only while the unit is open; a unit that is gone
    // (or no resolver) leaves just "Row n " or nothing. Fills columnName.
    CStringW FormatMessageText(const MessageTargetResolver* resolver);
    // Position, the subject in double quotes followed by CR LF (own line) or a
    // blank, then the text.
    CStringW FormatLine(bool subjectOnOwnLine, const MessageTargetResolver* resolver);

    DataUnitRef unit;
    int row = kRowNone; // from 0; shown as row + 1
    int column = kColumnNone;
    CStringW columnName;
    CStringW subject;
    CStringW text;
    int helpId = 0;
};
