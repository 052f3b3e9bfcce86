#pragma once
// A tolerant reader of the HTML found in channel titles and descriptions. It
// visits element entries and texts in document order as an XML reader would,
// but takes unclosed and stray tags ("<br>", "</p>" alone), and on markup it
// cannot read it stops, keeping what came before. Texts have their white
// space condensed; entity references are left as written.

#include <string>
#include <string_view>

class HtmlFragmentReader {
public:
    class Visitor {
    public:
        virtual ~Visitor() = default;
        // False skips the element's content up to its closing tag.
        virtual bool EnterElement(std::u16string_view name, const HtmlFragmentReader& reader) = 0;
        virtual void Text(std::u16string_view text) = 0;
        // A text as it stands in the markup (up to its "<" or the end),
        // before Text: a visitor that condenses and reads it itself, in one
        // pass, returns true, and Text is not called for it.
        virtual bool RawText(std::u16string_view raw) {
            (void)raw;
            return false;
        }
    };

    // Deeper nesting than this is markup the reader does not read.
    static constexpr int kMaxDepth = 256;

    explicit HtmlFragmentReader(std::u16string_view html) : html_(html) {}
    // False when it stopped at markup it could not read.
    bool Visit(Visitor& visitor);
    // During EnterElement: the value of the element's attribute, false when it has none.
    bool Attribute(std::u16string_view name, std::u16string& value) const;

private:
    struct Tag {
        std::u16string_view name;
        std::u16string_view attributes;
        bool closing = false;
        bool selfClosing = false;
    };
    // Reads the markup at pos_ ("<"); false when it cannot.
    bool ReadMarkup(Tag& tag, bool& isTag);
    // Where the text at pos_ ends: its "<" or the end.
    size_t TextEnd() const;
    // The text at pos_ up to end as the visitor gets it when that is a part
    // of it, else empty.
    std::u16string_view CondensedInPlace(size_t end) const;
    // The text with its white space condensed to the visitor, when any is left.
    void EmitText(Visitor& visitor, std::u16string_view raw);
    bool SkipContent(std::u16string_view name);

    std::u16string_view html_;
    size_t pos_ = 0;
    std::u16string_view attributes_;
    // The text being passed to the visitor, kept for the next one.
    std::u16string text_;
};
