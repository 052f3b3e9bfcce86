#pragma once
// The system clipboard as the program uses it: plain text and an HTML
// fragment. A set replaces nothing but its own format: the formats put since
// the last Clear are offered together. A change the program did not make
// (another program took the clipboard) is reported once to the change handler.

#include <functional>
#include <string>

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual bool Clear() = 0;
    virtual bool SetText(const std::u16string& text) = 0;
    // False when the clipboard holds no text.
    virtual bool GetText(std::u16string& out) = 0;
    virtual bool HasText() = 0;
    // The fragment's UTF-8 bytes as text/html.
    virtual bool SetHtml(const std::string& utf8) = 0;
    void SetChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

protected:
    void NotifyForeignChange() {
        if (changed_) changed_();
    }

private:
    std::function<void()> changed_;
};

// The program's clipboard (not owned); null without a window (every clipboard
// call then fails quietly). Returns the previous one.
Clipboard* GetClipboard();
Clipboard* InstallClipboard(Clipboard* clipboard);
