/*
 * Splits an address at "://", the first "/", the first ":" and the first "?" into scheme, host,
 * port, path and query, or takes the parts as given, and writes back any chosen set of them. Only
 * a successful parse or a build with scheme and host is valid; an invalid one writes as empty
 * text.
 */
#include "startpage/UrlParts.h"

#include <string>
#include <string_view>

namespace {

CStringW Text(std::u16string_view units) {
    CStringW out;
    out.SetText(units.data(), static_cast<unsigned>(units.size()));
    return out;
}

} // namespace

UrlParts::UrlParts(const CStringW& text) {
    const std::u16string_view all = text.Units();
    const size_t mark = all.find(u"://");
    if (mark == std::u16string_view::npos) return;
    const std::u16string_view after = all.substr(mark + 3);
    if (after.empty()) return;
    const size_t slash = after.find(u'/');
    const std::u16string_view hostAndPort = after.substr(0, slash);
    const std::u16string_view rest =
        slash == std::u16string_view::npos ? std::u16string_view() : after.substr(slash + 1);
    scheme_ = Text(all.substr(0, mark));
    // The text before the first colon is the host even when it is empty, and the address is still
    // marked valid.
    const size_t colon = hostAndPort.find(u':');
    host_ = Text(hostAndPort.substr(0, colon));
    if (colon != std::u16string_view::npos) port_ = Text(hostAndPort.substr(colon + 1));
    const size_t question = rest.find(u'?');
    path_ = Text(rest.substr(0, question));
    if (question != std::u16string_view::npos) query_ = Text(rest.substr(question + 1));
    valid_ = true;
}

UrlParts::UrlParts(const CStringW& scheme, const CStringW& host, const CStringW& path, const CStringW& query,
                   const CStringW& port)
    : scheme_(scheme), port_(port), host_(host), path_(path), query_(query) {
    // An invalid build clears every part, so the getters give empty texts.
    valid_ = scheme_.HasText() && host_.HasText();
    if (!valid_) Clear();
}

void UrlParts::Clear() {
    scheme_ = CStringW();
    port_ = CStringW();
    host_ = CStringW();
    path_ = CStringW();
    query_ = CStringW();
    valid_ = false;
}

// Items accumulate as "a=1", then "a=1&b".
void UrlParts::AppendQuery(const CStringW& item) {
    if (!item.HasText()) return;
    if (query_.HasText()) query_ += CStringW(u"&");
    query_ += item;
}

void UrlParts::AddQueryParameter(const CStringW& key, const CStringW& value) {
    if (!key.HasText()) return;
    CStringW item = key;
    if (value.HasText()) {
        item += CStringW(u"=");
        item += value;
    }
    AppendQuery(item);
}

CStringW UrlParts::ToText(unsigned include, unsigned exclude) const {
    if (!valid_) return CStringW();
    const unsigned parts = include & ~exclude;
    CStringW out;
    if (parts & kScheme) {
        out += scheme_;
        out += CStringW(u"://");
    }
    if (parts & kHost) out += host_;
    if ((parts & kPort) && port_.HasText()) {
        out += CStringW(u":");
        out += port_;
    }
    if ((parts & kPath) && path_.HasText()) {
        // A path without a leading "/" gets one, so a parsed "a" and a built "/a" both write as
        // "/a".
        if (path_.GetAt(0) != u'/') out += CStringW(u"/");
        out += path_;
    }
    if ((parts & kQuery) && query_.HasText()) {
        out += CStringW(u"?");
        out += query_;
    }
    return out;
}
