// ContBase: the transaction lock. Locked rows carry a running number, a
// running amount and two MD5 digests, the second chained through every
// earlier locked row, so that a changed or removed locked row is noticed.

#include "accounting/ContBase.h"

#include "accounting/AccountingSheets.h"
#include "accounting/TransactionLockInfo.h"
#include "accounting/TransactionLockRequest.h"
#include "core/ContCampo.h"
#include "core/DateUtils.h"
#include "core/FileUtils.h"
#include "core/LangString.h"
#include "core/Utf8.h"
#include "document/ColonnaList.h"
#include "document/DocumentBaseData.h"
#include "document/FileInfo.h"
#include "document/FileInfoBuilder.h"
#include "document/ODTabDati.h"
#include "document/OperazioneUndo.h"
#include "document/OrvCartella.h"
#include "document/PromptService.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "document/StoriaUndo.h"
#include "document/ViewNotification.h"
#include "services/MsgMgr.h"
#include "services/ProgressIndicator.h"
#include "services/ProgressScope.h"

#include <algorithm>
#include <string>

namespace {

// kDateColumn is the cell compared with the lock date and read for the earliest, latest and last
// locked dates. The three amount cells reach the running amount only through the LockRules below.
constexpr int kDateColumn = 1010;
constexpr int kAmountColumn = 1352;
constexpr int kIncomeColumn = 1351;
constexpr int kBalanceColumn = 1353;
// Rows at this protection are passed over by a later lock. Unlocking resets them to 0.
// Verification does not read it: it goes by the number cells alone.
constexpr int kLockedProtection = 2;
// A running amount longer than this starts again from zero.
constexpr unsigned kMaxAmountLength = 19;
// The line digest keeps only the first 8 hex characters of its MD5. The progressive digest keeps
// all of them.
constexpr unsigned kLineDigestLength = 8;

// Texts.
constexpr int kLockStepText = 5330;          // "Lock transactions"
constexpr int kUnlockStepText = 5331;        // "Unlock transactions"
constexpr int kLockInfoTitle = 5206;         // "Lock info"
constexpr int kTransactionErrorsText = 5260; // "Transaction errors: Impossible to lock"
constexpr int kConfirmUnlockText = 5261;     // "Continue to unlock transactions?"
constexpr int kEnterPasswordText = 3110;     // "Enter password"
constexpr int kInvalidPasswordText = 3064;   // "Invalid password"
constexpr int kUnlockHelpTopic = 2253;

// File-information items.
constexpr int kDateItem = 3712;
constexpr int kTimeItem = 3713;
constexpr int kFileNameItem = 3719;
constexpr int kHeaderLeftItem = 3728;
constexpr int kHeaderRightItem = 3729;
constexpr int kLockUsedItem = 3767;
constexpr int kLockValidItem = 3768;
constexpr int kLockActiveDateItem = 5550;
constexpr int kLockLastNumberItem = 5551;
constexpr int kLockLastDateItem = 5552;
constexpr int kLockLastAmountItem = 5553;
constexpr int kLockLastProgressiveItem = 5554;
constexpr int kEarliestDateItem = 5685;
constexpr int kLatestDateItem = 5686;

constexpr const char16_t* kPeriodKey = u"PERIODOCONTA";
constexpr const char16_t* kActualDateKey = u"BloccoRegistrazioni_ActualDate";
constexpr const char16_t* kPasswordKey = u"BloccoRegistrazioni_Pw";

// Treats the lock cells as one contiguous range of column numbers, from the number cell to the
// line cell. They stay out of the row digest, so writing them does not change the digest they are
// checked against.
bool IsLockColumn(int column) {
    return column >= ContBase::kLockNumberColumn && column <= ContBase::kLockLineColumn;
}

// Gives the plain decimal form with no padding. This is the only form CanonicalNumber accepts and
// the form ApplyTransactionLock compares when it looks for the row with the highest number.
CStringW DecimalText(long long value) {
    return Utf8ToText(std::to_string(value));
}

// Copies the characters, so the result stays valid after the source view's string is gone.
CStringW FromView(std::u16string_view text) {
    CStringW out;
    out.SetText(text.data(), unsigned(text.size()));
    return out;
}

// The MD5 of the text as "xxxxxxxx.xxxxxxxx.xxxxxxxx.xxxxxxxx".
CStringW GroupedDigest(const CStringW& text) {
    CStringW hex;
    text.GetMd5Hex(hex, false);
    CStringW out;
    for (unsigned i = 0; i < hex.GetLength(); ++i) {
        if (i > 0 && i % 8 == 0) out += CStringW(u".");
        out.AppendChar(hex.GetAt(i), 40);
    }
    return out;
}

// The value of a number written in its own decimal form (digits, no leading
// zero, at most 9 of them); 0 for any other text.
long long CanonicalNumber(const CStringW& text) {
    // For example "12" gives 12, while "012", "1a" and the ten-digit "1234567890" each give 0. The
    // nine-digit limit keeps the value below 10^9.
    const std::u16string_view digits = text.Characters();
    if (digits.empty() || digits.size() > 9 || digits[0] == u'0') return 0;
    long long value = 0;
    for (char16_t c : digits) {
        if (c < u'0' || c > u'9') return 0;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The record of the last lock: "date|count|progressive". A value that does
// not read as one is damaged; an absent or empty one is no record.
struct LockCheck {
    CStringW date;
    // The highest lock number when the record was written. While the lock is intact, it equals the
    // count of rows that carry a number.
    long long count = 0;
    CStringW progressive;
};

// For date D, count 5 and progressive P this writes "D|5|P". The progressive holds only hex digits
// and dots, so it adds no bar of its own.
CStringW LockCheckText(const LockCheck& check) {
    CStringW text(check.date);
    text += CStringW(u"|");
    text += DecimalText(check.count);
    text += CStringW(u"|");
    text += check.progressive;
    return text;
}

// Splits at the first two bars; everything after the second bar is the progressive. Unlike
// CanonicalNumber, the count may have leading zeros, so "D|05|P" reads as 5. An empty count, a
// count of more than nine characters, or a non-digit makes the record damaged.
bool ReadLockCheck(const CStringW& text, LockCheck& out) {
    const std::u16string_view value = text.Characters();
    const size_t first = value.find(u'|');
    if (first == std::u16string_view::npos) return false;
    const size_t second = value.find(u'|', first + 1);
    if (second == std::u16string_view::npos) return false;
    const std::u16string_view count = value.substr(first + 1, second - first - 1);
    if (count.empty() || count.size() > 9) return false;
    out.count = 0;
    for (char16_t c : count) {
        if (c < u'0' || c > u'9') return false;
        out.count = out.count * 10 + (c - u'0');
    }
    out.date = FromView(value.substr(0, first));
    out.progressive = FromView(value.substr(second + 1));
    return true;
}

} // namespace

// The kind's rules.

ContBase::LockRules ContBase::GetLockRules() const {
    // The default kind adds only the amount cell to the running amount. It subtracts nothing and
    // leaves no column out of the digests.
    LockRules rules;
    rules.addedColumn = kAmountColumn;
    return rules;
}

// Both variants add the income cell and subtract the amount cell. Only when cashBook is true is
// the balance cell also left out of the row digests.
ContBase::LockRules ContBase::CashBookLockRules(bool cashBook) {
    LockRules rules;
    rules.skippedColumn = cashBook ? kBalanceColumn : 0;
    rules.addedColumn = kIncomeColumn;
    rules.subtractedColumn = kAmountColumn;
    return rules;
}

// Sorting and removing duplicates makes the digest text follow the column numbers, not the table's
// column order, so moving a column leaves every digest as it was. Without a transactions table the
// list is empty.
std::vector<int> ContBase::GetLockDigestColumns() const {
    std::vector<int> columns;
    if (!transactions) return columns;
    const ColonnaList& list = transactions->GetBaseColumns();
    columns.reserve(size_t(list.GetCount()));
    for (int i = 0; i < list.GetCount(); ++i) {
        int number = 0;
        if (list.GetColumnNumberAt(i, number)) columns.push_back(number);
    }
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    return columns;
}

// Digests.

bool ContBase::ComputeLockDigests(const std::vector<int>& columns, const RowRecord& row,
                                  CStringW& progressive, CStringW& line, int skippedColumn) {
    // Concatenates the row's cell texts in column order, skipping numbers below 1, the lock cells
    // and the skipped column. A cell whose text cannot be read adds nothing.
    CStringW text;
    CStringW value;
    for (int column : columns) {
        if (column < 1 || IsLockColumn(column) || (skippedColumn > 0 && column == skippedColumn)) continue;
        if (row.GetCellText(column, value)) text += value;
    }
    CStringW hex;
    text.GetMd5Hex(hex, false);
    // The line digest is taken before the lock number and amount are appended, so it covers the
    // row's own data only.
    hex.Mid(line, 0, kLineDigestLength);
    // An empty text has no digest: the cut pads it with blanks.
    while (line.GetLength() < kLineDigestLength)
        line += CStringW(u" ");

    // The progressive digest adds the row's lock number, its running amount and the previous row's
    // progressive. Each row's progressive therefore depends on every row locked before it. The
    // caller passes the previous progressive in and gets this row's back.
    text += row.CellText(kLockNumberColumn);
    text += row.CellText(kLockAmountColumn);
    text += progressive;
    progressive = GroupedDigest(text);
    return true;
}

bool ContBase::ComputeLockDigests(const std::vector<int>& columns, const RowRecord& row,
                                  CStringW& progressive, CStringW& line) const {
    // Uses the skipped column of this kind's rules.
    return ComputeLockDigests(columns, row, progressive, line, GetLockRules().skippedColumn);
}

// Passwords.

CStringW ContBase::ProtectLockPassword(const CStringW& typed) {
    // Kept as one place for the lock's password form, so that applying, re-protecting and checking
    // all use the same rule.
    return DocumentBaseData::ProtectPasswordAsTyped(typed);
}

bool ContBase::LockPasswordMatches(const CStringW& stored, const CStringW& typed) {
    return DocumentBaseData::PasswordMatchesAsTyped(stored, typed);
}

namespace {

// The three parameter rows of the lock, created (empty) when absent so that
// an undo step can put them back.
RigaList CopyLockParams(RigaList& params) {
    const CStringW key1(AccountingProperties::kKey1);
    const CStringW key2(kPeriodKey);
    RigaList copy;
    // All three rows sit under the same first and second keys and differ only in the third.
    for (const char16_t* key3 : {kActualDateKey, kPasswordKey, ContBase::kLockCheckKey}) {
        const CStringW key(key3);
        if (!params.HasParamRow(key1, key2, key, CStringW()))
            params.SetParamValue(CStringW(), key1, key2, key);
        copy.CopyParamsFrom(params, key1, key2, key);
    }
    return copy;
}

// Does nothing when the document has no parameter rows. An empty value overwrites a record that
// already exists, so unlocking leaves a blank record rather than a stale one.
void WriteLockCheck(OrvCartella& document, const CStringW& value) {
    RigaList* params = document.GetParamRows();
    if (!params) return;
    const CStringW key1(AccountingProperties::kKey1);
    const CStringW key2(kPeriodKey);
    const CStringW key3(ContBase::kLockCheckKey);
    // A file that never had a lock gets no row for nothing.
    if (!value.HasText() && !params->HasParamRow(key1, key2, key3, CStringW())) return;
    params->SetParamValue(value, key1, key2, key3);
}

bool ReadStoredLockCheck(const OrvCartella& document, CStringW& out) {
    const RigaList* params = document.GetParamRows();
    // The output is cleared first, so it is empty whenever the result is false, whether the row is
    // missing, unreadable or blank.
    out.Clear();
    return params &&
           params->GetParamValue(out, CStringW(AccountingProperties::kKey1), CStringW(kPeriodKey),
                                 CStringW(ContBase::kLockCheckKey)) &&
           out.HasText();
}

// Besides the transactions table, this also marks the parameter table changed, because every
// caller rewrites the lock's parameter rows too.
void MarkChanged(OrvCartella& document, ODTabDati& table) {
    table.NotifyViews(kNotifyWholeTable, 0, 0);
    table.SetModified(true);
    if (ODTabDati* params = document.GetTable(OrvDataUnit::kParameterTableId)) params->SetModified(true);
    document.SetModified(true);
}

} // namespace

// Locking.

bool ContBase::ApplyTransactionLock(const CStringW& newDate, const CStringW& newPassword) {
    OrvCartella* document = GetDocument();
    if (!document || !transactions) return false;
    // Dates are compared as text. A new date that sorts before the current lock date is refused,
    // so the lock date never moves back.
    if (properties.lockActiveDate > newDate) return false;
    // Both locking and verifying work only when the document's hash method is 0. Otherwise locking
    // fails without changing anything.
    if (document->GetBaseData().hashMethod != 0) return false;

    const LockRules rules = GetLockRules();
    const AmountFormat format = document->GetBaseData().amountFormat;
    const std::vector<int> columns = GetLockDigestColumns();
    RigaList& rows = transactions->GetRows();

    // Continue the chain after the highest number there is.
    long long last = 0;
    // Any text in the number cell counts, read through ToLong, including rows that are not at
    // locked protection.
    for (int i = 0; i < rows.GetCount(); ++i) {
        const CStringW number = rows.RowAt(i)->CellText(kLockNumberColumn);
        if (number.HasText()) last = std::max<long long>(last, number.ToLong());
    }
    CStringW previous;
    CStringW amount;
    if (last > 0) {
        const CStringW lastText = DecimalText(last);
        // Finds the row whose number text equals the plain decimal form of the highest number, and
        // continues its progressive digest and running amount. If no row matches, the chain starts
        // again from empty texts.
        for (int i = 0; i < rows.GetCount(); ++i) {
            const RowRecord& row = *rows.RowAt(i);
            if (row.CellText(kLockNumberColumn) != lastText) continue;
            previous = row.CellText(kLockProgressiveColumn);
            amount = row.CellText(kLockAmountColumn);
            break;
        }
    }
    // With rows numbered 1 to 3 already, last is 3 and the next locked rows get 4, 5 and so on.
    long long next = last + 1;

    StoriaUndo& history = document->GetUndoHistory();
    std::unique_ptr<OperazioneUndo> step;
    if (history.IsEnabled()) {
        // The undo step is built before any row changes, so that each row saved into it still
        // holds its unlocked cells.
        document->WriteBaseData();
        step = std::make_unique<OperazioneUndo>(OperazioneUndo::kRowsChanged,
                                                static_cast<OrvDataUnit*>(transactions));
        step->SetName(kLockStepText);
        step->SetUnitWasModified(transactions->IsModified());
    }

    int locked = 0;
    {
        ProgressScope progress(rows.GetCount(), kLockStepText);
        CStringW line;
        for (int i = 0; i < rows.GetCount(); ++i) {
            StepProgress();
            RowRecord& row = *rows.RowAt(i);
            // Rows are numbered in table order, not date order. A row with no date, or with a date
            // after the new lock date, stays unlocked.
            if (row.GetProtection() == kLockedProtection) continue;
            const CStringW date = row.CellText(kDateColumn);
            if (!date.HasText() || date > newDate) continue;
            // The row is saved before its lock cells are written, so undo puts back the unlocked
            // row.
            if (step) step->AddSavedRow(row, i);
            row.SetCellText(kLockNumberColumn, DecimalText(next++));
            if (rules.addedColumn > 0)
                amount.ApplyAmountOp(row.CellText(rules.addedColumn), format.decimals, format.roundingType,
                                     1);
            if (rules.subtractedColumn > 0)
                amount.ApplyAmountOp(row.CellText(rules.subtractedColumn), format.decimals,
                                     format.roundingType, 2);
            if (amount.GetLength() > kMaxAmountLength) amount.Clear();
            row.SetCellText(kLockAmountColumn, amount);
            // previous carries the chain from one locked row to the next. After the loop it holds
            // the progressive digest of the last row locked.
            ComputeLockDigests(columns, row, previous, line, rules.skippedColumn);
            row.SetCellText(kLockProgressiveColumn, previous);
            row.SetCellText(kLockLineColumn, line);
            row.SetProtection(kLockedProtection);
            ++locked;
        }
    }

    // An empty new password keeps the stored one: the page hides the field
    // while a password is stored, and only unlocking removes it.
    const CStringW& stored = properties.lockPassword;
    const bool samePassword =
        !newPassword.HasText() || (stored.HasText() && LockPasswordMatches(stored, newPassword));
    // When nothing changes, this returns before the undo step is added or anything is written. The
    // step built above is then dropped along with its saved rows.
    if (locked == 0 && samePassword && newDate == properties.lockActiveDate) return false;

    if (step) {
        // The parameter rows are copied before properties.Write below, so the step holds the lock
        // date, password and record from before this lock.
        if (RigaList* params = document->GetParamRows()) step->SetSavedParams(CopyLockParams(*params));
        history.Add(std::move(step));
    }

    properties.lockActiveDate = newDate;
    if (newPassword.HasText())
        properties.lockPassword = ProtectLockPassword(newPassword);
    else if (stored.HasText() && !DocumentBaseData::IsProtectedForm(stored))
        // An older file's plain password takes the protected form now.
        properties.lockPassword = ProtectLockPassword(stored);
    // The properties reach the parameter rows now, so that an undo step taken
    // later keeps this lock and not the one before it.
    if (RigaList* params = document->GetParamRows()) properties.Write(params);

    LockCheck check;
    check.date = newDate;
    // This is the highest number overall, not just this batch: with 3 rows locked before and 2
    // now, it is 5. With no locked row at all it is 0, and an empty record is written.
    check.count = next - 1;
    check.progressive = previous;
    WriteLockCheck(*document, next - 1 > 0 ? LockCheckText(check) : CStringW());
    MarkChanged(*document, *transactions);
    return true;
}

// Verification: one pass maps each number text to its first row, then the
// chain is walked from 1 to the highest number.

bool ContBase::VerifyTransactionLock(TransactionLockInfo& info) {
    // With no lock date the info is left as it was, and the result is true.
    if (!properties.lockActiveDate.HasText()) return true;
    info.used = true;
    // The lock counts as used from here on, and as invalid until the whole chain has been walked.
    info.valid = false;
    OrvCartella* document = GetDocument();
    if (!document || document->GetBaseData().hashMethod != 0) return false;

    const RigaList empty;
    const RigaList& rows = transactions ? transactions->GetRows() : empty;
    // Only a number's own decimal text ("1", never "01") is found by it, and
    // a number above the row count cannot be walked: max would exceed count.
    std::vector<int> firstRow(size_t(rows.GetCount()) + 1, -1);
    // count is the number of rows with any number text. max is the highest number read through
    // ToLong. Numbers 1, 2, 2 give count 3 and max 2. Numbers 1 and 3 give count 2 and max 3. Both
    // fail the check below.
    long long max = 0;
    long long count = 0;
    {
        ProgressScope progress(rows.GetCount(), 0);
        for (int i = 0; i < rows.GetCount(); ++i) {
            StepProgress();
            const CStringW number = rows.RowAt(i)->CellText(kLockNumberColumn);
            if (!number.HasText()) continue;
            ++count;
            max = std::max<long long>(max, number.ToLong());
            const long long value = CanonicalNumber(number);
            // Only the first row with a given number is kept for the walk. A later duplicate still
            // raises count.
            if (value > 0 && value <= rows.GetCount() && firstRow[size_t(value)] < 0)
                firstRow[size_t(value)] = i;
        }
    }
    // When the counts agree and every number from 1 to max is found, each number occurs exactly
    // once.
    if (max != count) return false;
    auto rowNumbered = [&](long long number) -> const RowRecord* {
        if (number < 1 || number >= (long long)firstRow.size() || firstRow[size_t(number)] < 0)
            return nullptr;
        return rows.RowAt(firstRow[size_t(number)]);
    };

    // The last lock's record, while the lock date is still the one it wrote:
    // the rows it locked last must all be there.
    CStringW stored;
    // A walk from 1 cannot notice that the last locked rows were removed, because the shorter
    // chain is still consistent. The stored record catches this. For "D|5|P", with the lock date
    // still D, exactly 5 numbered rows must exist and row 5's progressive must be P.
    if (ReadStoredLockCheck(*document, stored)) {
        LockCheck check;
        // A record that exists but does not parse makes the lock invalid.
        if (!ReadLockCheck(stored, check)) return false;
        if (check.date == properties.lockActiveDate) {
            if (check.count != count) return false;
            if (check.count > 0) {
                const RowRecord* last = rowNumbered(check.count);
                if (!last || last->CellText(kLockProgressiveColumn) != check.progressive) return false;
            }
        }
    }

    // Stays -1 when the lock date exists but no row is numbered. The result is still valid in that
    // case.
    info.lastNumber = -1;
    const std::vector<int> columns = GetLockDigestColumns();
    const int skipped = GetLockRules().skippedColumn;
    CStringW previous;
    CStringW line;
    const RowRecord* lastRow = nullptr;
    {
        // The step count is capped at 2^30 so that it fits in an int.
        ProgressScope progress(int(std::min<long long>(max, 1 << 30)), 0);
        // The chain is rebuilt from an empty progressive, exactly as locking built it. A changed
        // data cell, number or running amount in any row alters that row's digests and every later
        // progressive, and the walk stops at the first mismatch.
        for (long long i = 1; i <= max; ++i) {
            StepProgress();
            const RowRecord* found = rowNumbered(i);
            if (!found) return false;
            const RowRecord& row = *found;
            ComputeLockDigests(columns, row, previous, line, skipped);
            if (previous != row.CellText(kLockProgressiveColumn) || line != row.CellText(kLockLineColumn))
                return false;
            info.lastNumber = int(i);
            lastRow = &row;
        }
    }
    info.valid = true;
    info.activeDate = properties.lockActiveDate;
    info.lastDate.Clear();
    info.lastAmount.Clear();
    info.lastProgressive.Clear();
    // The last-row fields stay empty when no row was walked.
    if (lastRow) {
        info.lastDate = lastRow->CellText(kDateColumn);
        info.lastAmount = lastRow->CellText(kLockAmountColumn);
        info.lastProgressive = lastRow->CellText(kLockProgressiveColumn);
    }
    return true;
}

// Unlocking.

bool ContBase::RemoveTransactionLock(bool recordUndo) {
    OrvCartella* document = GetDocument();
    // Returns false when there is no lock date, even if rows still carry lock cells.
    if (!document || !transactions || !properties.lockActiveDate.HasText()) return false;

    StoriaUndo& history = document->GetUndoHistory();
    std::unique_ptr<OperazioneUndo> step;
    // Passing recordUndo false skips the undo step altogether.
    if (recordUndo && history.IsEnabled()) {
        document->WriteBaseData();
        step = std::make_unique<OperazioneUndo>(OperazioneUndo::kRowsChanged,
                                                static_cast<OrvDataUnit*>(transactions));
        step->SetName(kUnlockStepText);
        step->SetUnitWasModified(transactions->IsModified());
        // The parameter rows are saved before the lock date, password and record are cleared
        // below.
        if (RigaList* params = document->GetParamRows()) step->SetSavedParams(CopyLockParams(*params));
    }
    RigaList& rows = transactions->GetRows();
    // Only rows at locked protection lose their four lock cells and go back to protection 0.
    // Number cells on rows at any other protection are left as they are.
    for (int i = 0; i < rows.GetCount(); ++i) {
        RowRecord& row = *rows.RowAt(i);
        if (row.GetProtection() != kLockedProtection) continue;
        if (step) step->AddSavedRow(row, i);
        for (int column : {kLockNumberColumn, kLockAmountColumn, kLockProgressiveColumn, kLockLineColumn})
            row.RemoveColumn(column);
        row.SetProtection(0);
    }
    if (step) history.Add(std::move(step));

    properties.lockActiveDate.Clear();
    properties.lockPassword.Clear();
    if (RigaList* params = document->GetParamRows()) properties.Write(params);
    // Writing an empty value keeps an existing record row from describing a lock that is gone.
    WriteLockCheck(*document, CStringW());
    MarkChanged(*document, *transactions);
    return true;
}

bool ContBase::ConfirmUnlock() {
    OrvCartella* document = GetDocument();
    // A password is asked for only when one is stored. A cancelled prompt or a wrong password ends
    // the command with no yes/no question. The result is true only for a yes.
    if (!document || !document->GetActiveWindow()) return false;
    PromptService& prompts = GetPromptService();
    if (properties.lockPassword.HasText()) {
        CStringW typed;
        if (!prompts.AskPassword(LoadLangString(kEnterPasswordText), CStringW(), kUnlockHelpTopic, typed))
            return false;
        if (!LockPasswordMatches(properties.lockPassword, typed)) {
            if (MsgMgr* messages = GetMsgMgr()) messages->Report(kInvalidPasswordText);
            return false;
        }
    }
    return prompts.AskYesNo(LoadLangString(kConfirmUnlockText), LoadLangString(kProgramTitleText)) ==
           PromptService::kYes;
}

// Reports.

namespace {

void AddLockItems(FileInfoBuilder& info, const TransactionLockInfo& lock) {
    using B = FileInfoBuilder;
    info.AddYesNoItem(kLockUsedItem, lock.used);
    // An unused lock reports the used item alone.
    if (!lock.used) return;
    info.AddYesNoItem(kLockValidItem, lock.valid);
    info.AddTypedItem(kLockActiveDateItem, lock.activeDate, B::kValueDate);
    CStringW number;
    // lastNumber is -1 when the lock is used but no row was walked, and that text is shown as it
    // is.
    number.SetInt(lock.lastNumber, false);
    info.AddTextItem(kLockLastNumberItem, number);
    info.AddTypedItem(kLockLastDateItem, lock.lastDate, B::kValueDate);
    info.AddTypedItem(kLockLastAmountItem, lock.lastAmount, B::kValueAmount);
    info.AddTextItem(kLockLastProgressiveItem, lock.lastProgressive);
}

} // namespace

void ContBase::ShowLockInfoReport(const TransactionLockInfo& lock) {
    OrvCartella* document = GetDocument();
    if (!document) return;
    using B = FileInfoBuilder;
    FileInfoBuilder info(document);
    info.SetTitleTextId(kLockInfoTitle);
    info.AddTypedItem(kDateItem, GetTodayDate(), B::kValueDate);
    info.AddTypedItem(kTimeItem, GetCurrentTimeText(), B::kValueTime);
    CStringW path;
    // The file name item is empty for a document without a file name.
    if (document->GetFileName().HasText()) GetFullPath(path, document->GetFileName());
    info.AddTextItem(kFileNameItem, path);
    info.AddTextItem(kHeaderLeftItem, document->GetBaseData().Intestazione1);
    info.AddTextItem(kHeaderRightItem, document->GetBaseData().Intestazione2);
    AddLockItems(info, lock);
    ShowFileInfoTable(info, true);
}

void ContBase::AddTransactionFileInfo(FileInfoBuilder& info, const ContCampo& hashColumns) {
    if (!transactions) return;
    AddTableFileInfo(info, transactions, hashColumns);
    // A non-blank row without a date makes the earliest date empty.
    const RigaList& rows = transactions->GetRows();
    CStringW earliest;
    CStringW latest;
    bool first = true;
    // Every non-empty row takes part, so in rows dated A, blank and B, the blank date becomes the
    // earliest.
    for (int i = 0; i < rows.GetCount(); ++i) {
        const RowRecord& row = *rows.RowAt(i);
        if (row.IsEmpty()) continue;
        const CStringW date = row.CellText(kDateColumn);
        if (first || date < earliest) earliest = date;
        if (first || date > latest) latest = date;
        first = false;
    }
    info.AddTypedItem(kEarliestDateItem, earliest, FileInfoBuilder::kValueDate);
    info.AddTypedItem(kLatestDateItem, latest, FileInfoBuilder::kValueDate);
    TransactionLockInfo lock;
    // The result is not checked. An unlocked file leaves the info at its defaults, and only the
    // used item is added.
    VerifyTransactionLock(lock);
    AddLockItems(info, lock);
}

// Commands 5000 and 5001.

bool ContBase::CmdLockTransactions() {
    if (MsgMgr* messages = GetMsgMgr()) messages->Clear(false);
    TransactionLockInfo lock;
    // The transaction check and the lock verification both run before the window check, so
    // messages are cleared and refilled even when no dialog follows.
    lock.hasTransactionErrors = CheckAllTransactions();
    VerifyTransactionLock(lock);
    OrvCartella* document = GetDocument();
    if (!document || !document->GetActiveWindow()) return false;

    TransactionLockRequest request;
    request.lockInfo = lock;
    request.currentPassword = properties.lockPassword;
    request.owner = this;
    if (transactions) {
        const RigaList& rows = transactions->GetRows();
        // The request carries the earliest non-empty date among all rows, compared as text.
        for (int i = 0; i < rows.GetCount(); ++i) {
            const CStringW date = rows.RowAt(i)->CellText(kDateColumn);
            if (date.HasText() &&
                (!request.firstTransactionDate.HasText() || date < request.firstTransactionDate))
                request.firstTransactionDate = date;
        }
    }
    document->WriteBaseData();
    if (!GetAccountingSheets().EditTransactionLock(request)) return false;
    // The dialog's outcome is used only when the lock verified as valid beforehand.
    if (!lock.valid) return false;
    // Rows in error are reported before the unchanged date ends the command:
    // their page keeps its fields disabled, so the date cannot move.
    if (lock.hasTransactionErrors) {
        if (MsgMgr* messages = GetMsgMgr()) {
            messages->SetWarningDialogOn(true);
            if (transactions)
                messages->ReportInUnit(transactions->GetUnitRef(), kTransactionErrorsText);
            else
                messages->Report(kTransactionErrorsText);
        }
        return false;
    }
    // An unchanged date with no new password ends here. Otherwise the result of
    // ApplyTransactionLock is not checked, and the lock is verified again for the report whether
    // or not anything was written.
    if (request.newDate == lock.activeDate && !request.newPassword.HasText()) return false;
    ApplyTransactionLock(request.newDate, request.newPassword);
    TransactionLockInfo after;
    VerifyTransactionLock(after);
    ShowLockInfoReport(after);
    document->UpdateAfterChange(false);
    return true;
}

bool ContBase::CmdUnlockTransactions() {
    if (!ConfirmUnlock()) return false;
    // The result of removing is not checked, so the command reports success once the user
    // confirms.
    RemoveTransactionLock(true);
    if (OrvCartella* document = GetDocument()) document->UpdateAfterChange(true);
    return true;
}

bool ContBase::CeUnlockTransactions() const {
    // Unlocking is offered only while a lock date is set.
    return properties.lockActiveDate.HasText();
}

void ContBase::ClearLockOfNewFile() {
    properties.lockActiveDate.Clear();
    properties.lockPassword.Clear();
    // The previous-year file hash is cleared with the lock. The properties are cleared even
    // without a document, but they reach the parameter rows only when one exists.
    properties.previousYearFileHash.Clear();
    OrvCartella* document = GetDocument();
    if (!document) return;
    if (RigaList* params = document->GetParamRows()) properties.Write(params);
    WriteLockCheck(*document, CStringW());
}
