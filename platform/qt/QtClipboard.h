#pragma once
// The program's clipboard on QClipboard. Qt replaces the whole clipboard on
// each set, so the formats put since the last Clear are kept here and set
// together. A change Qt reports that this object did not make is another
// program's: the kept formats are forgotten and the change handler runs.

#include "platform/Clipboard.h"

#include <QMetaObject>
#include <optional>
#include <string>

class QClipboard;
class QMimeData;

class QtClipboard : public Clipboard {
public:
    // Needs the application object.
    QtClipboard();
    ~QtClipboard() override;

    bool Clear() override;
    bool SetText(const std::u16string& text) override;
    bool GetText(std::u16string& out) override;
    bool HasText() override;
    bool SetHtml(const std::string& utf8) override;

private:
    void Publish();
    void OnChanged();

    QClipboard* clipboard_;
    QMetaObject::Connection connection_;
    std::optional<std::u16string> text_;
    std::optional<std::string> html_;
    // Set while this object changes the clipboard.
    bool changing_ = false;
    // What this object put last: a change notice that still finds it is the
    // window system confirming our own change later, not another program's.
    const void* published_ = nullptr;
};
