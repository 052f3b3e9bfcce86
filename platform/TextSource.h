#pragma once
// Where numbered program texts come from. Until language modules exist the
// default source knows no text and answers the empty text.

#include <map>
#include <string>

class TextSource {
public:
    virtual ~TextSource() = default;
    // The text of number id, or the empty text when there is none.
    virtual std::u16string Text(int id) const = 0;
};

const TextSource& CurrentTextSource();
// Installs a source (not owned); returns the one it replaces (null when none was installed); null restores the default.
const TextSource* InstallTextSource(const TextSource* source);

// A source of a few fixed texts, for tests and for the command line.
class MapTextSource : public TextSource {
public:
    MapTextSource() = default;
    explicit MapTextSource(std::map<int, std::u16string> texts) : texts_(std::move(texts)) {}
    std::u16string Text(int id) const override {
        auto it = texts_.find(id);
        return it == texts_.end() ? std::u16string() : it->second;
    }
    void Set(int id, std::u16string text) { texts_[id] = std::move(text); }

private:
    std::map<int, std::u16string> texts_;
};
