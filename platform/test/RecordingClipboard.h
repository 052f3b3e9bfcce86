#pragma once
// A clipboard in memory for tests: what was put, in which format, and how
// often it was cleared; ForeignChange acts as another program taking it.
// Installs itself while it lives.

#include "platform/Clipboard.h"

#include <optional>
#include <string>

class RecordingClipboard : public Clipboard {
public:
    RecordingClipboard() { previous_ = InstallClipboard(this); }
    ~RecordingClipboard() override { InstallClipboard(previous_); }

    bool Clear() override;
    bool SetText(const std::u16string& text) override;
    bool GetText(std::u16string& out) override;
    bool HasText() override { return text.has_value(); }
    bool SetHtml(const std::string& utf8) override;

    // Another program replaces the contents.
    void ForeignChange(const std::u16string& newText);

    std::optional<std::u16string> text;
    std::optional<std::string> html;
    int clears = 0;

private:
    Clipboard* previous_ = nullptr;
};
