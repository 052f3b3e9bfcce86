/*
 * Keeps the clipboard's contents in its public fields. Clear empties both formats and counts the
 * call, while each setter replaces only its own format.
 */
#include "platform/test/RecordingClipboard.h"

bool RecordingClipboard::Clear() {
    text.reset();
    html.reset();
    ++clears;
    return true;
}

bool RecordingClipboard::SetText(const std::u16string& value) {
    text = value;
    return true;
}

bool RecordingClipboard::GetText(std::u16string& out) {
    out = text.value_or(std::u16string());
    return text.has_value();
}

bool RecordingClipboard::SetHtml(const std::string& utf8) {
    html = utf8;
    return true;
}

void RecordingClipboard::ForeignChange(const std::u16string& newText) {
    // The contents change before NotifyForeignChange, and any HTML set earlier is dropped.
    text = newText;
    html.reset();
    NotifyForeignChange();
}
