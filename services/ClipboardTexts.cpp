/*
 * Wraps the platform clipboard for the program's texts; each call looks the clipboard up afresh
 * and answers false or empty text when there is none.
 */
#include "services/ClipboardTexts.h"

#include "core/Utf8.h"
#include "platform/Clipboard.h"

#include <string>

bool ClearClipboard() {
    Clipboard* clipboard = GetClipboard();
    return clipboard && clipboard->Clear();
}

bool SetClipboardText(const CStringW& text) {
    Clipboard* clipboard = GetClipboard();
    return clipboard && clipboard->SetText(std::u16string(text.Characters()));
}

CStringW GetClipboardText() {
    Clipboard* clipboard = GetClipboard();
    std::u16string text;
    if (!clipboard || !clipboard->GetText(text)) return CStringW();
    // The text ends at a NUL, as a C string would.
    return CStringW(text.c_str());
}

bool HasClipboardText() {
    Clipboard* clipboard = GetClipboard();
    return clipboard && clipboard->HasText();
}

bool SetClipboardHtml(const CStringW& fragment) {
    Clipboard* clipboard = GetClipboard();
    if (!clipboard) return false;
    // An empty fragment writes nothing and counts as done, so the clipboard keeps whatever it
    // held.
    if (!fragment.HasText()) return true;
    return clipboard->SetHtml(TextToUtf8(fragment));
}
