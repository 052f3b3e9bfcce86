#pragma once
// An address of the portal as its parts: scheme, host, port, path and query.
// Parsed from text or put together by the builders; written back by ToText.

#include "core/CStringW.h"

class UrlParts {
public:
    // ToText's part bits.
    static constexpr unsigned kScheme = 0x01;
    static constexpr unsigned kHost = 0x08;
    static constexpr unsigned kPort = 0x10;
    static constexpr unsigned kPath = 0x20;
    static constexpr unsigned kQuery = 0x40;

    UrlParts() = default;
    explicit UrlParts(const CStringW& text);
    // Valid only when scheme and host are both given.
    UrlParts(const CStringW& scheme, const CStringW& host, const CStringW& path, const CStringW& query,
             const CStringW& port);

    void Clear();
    bool IsValid() const { return valid_; }
    CStringW GetScheme() const { return scheme_; }
    CStringW GetHost() const { return host_; }
    CStringW GetPort() const { return port_; }
    CStringW GetPath() const { return path_; }
    CStringW GetQuery() const { return query_; }

    // Nothing for an empty item; "&" joins it to a query that has items.
    void AppendQuery(const CStringW& item);
    // key alone when value is empty, else key "=" value; nothing for an empty key.
    void AddQueryParameter(const CStringW& key, const CStringW& value);

    CStringW ToText(unsigned include = 255, unsigned exclude = 0) const;

private:
    CStringW scheme_;
    CStringW port_;
    CStringW host_;
    CStringW path_;
    CStringW query_;
    bool valid_ = false;
};
