/*
 * Tests the portal address helpers against fixed expected texts. UrlParts splits a URL into
 * scheme, host, port, path and query and writes it back. The builders add the product, version,
 * country, language and optional workplace parameters to channel and version addresses.
 * CheckedPortalLink passes a link on with those parameters only when it points to the configured
 * host. Each table case runs under SCOPED_TRACE so that a failure names its input.
 */
#include "startpage/PortalAddresses.h"

#include "core/Utf8.h"

#include <gtest/gtest.h>

namespace {

// Converts to UTF-8 so that gtest compares and prints std::string values on a mismatch.
std::string U8(const CStringWBase& text) {
    return TextToUtf8(text);
}

// Every field but host and workplace is fixed, so the expected query strings differ only in those.
// Workplace defaults to empty, and for an empty workplace no wky parameter is written.
PortalContext Context(const char16_t* host, const char16_t* workplace = u"") {
    PortalContext c;
    c.host = host;
    c.productCode = u"Orvane50";
    c.versionText = u"5.0.12";
    c.country = u"CH";
    c.language = u"DES";
    c.workplace = workplace;
    return c;
}

TEST(UrlParts, ParsesAndWritesBack) {
    struct Case {
        const char16_t* text;
        bool valid;
        const char* scheme;
        const char* host;
        const char* port;
        const char* path;
        const char* query;
        const char* written;
    };
    // Invalid inputs expect every part and the written text to be empty. A lone trailing "/"
    // leaves an empty path and is not written back, as the third case shows.
    const Case cases[] = {
        {u"http://h.x:81/a/b?q=1&r", true, "http", "h.x", "81", "a/b", "q=1&r", "http://h.x:81/a/b?q=1&r"},
        {u"http://h.x", true, "http", "h.x", "", "", "", "http://h.x"},
        {u"http://h.x/", true, "http", "h.x", "", "", "", "http://h.x"},
        // The query is split off only after a "/": here it stays in the port.
        {u"http://h.x:81?q", true, "http", "h.x", "81?q", "", "", "http://h.x:81?q"},
        {u"h.x/a", false, "", "", "", "", "", ""},
        {u"http://", false, "", "", "", "", "", ""},
        {u"", false, "", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        const UrlParts url{CStringW(c.text)};
        SCOPED_TRACE(U8(CStringW(c.text)));
        EXPECT_EQ(url.IsValid(), c.valid);
        EXPECT_EQ(U8(url.GetScheme()), c.scheme);
        EXPECT_EQ(U8(url.GetHost()), c.host);
        EXPECT_EQ(U8(url.GetPort()), c.port);
        EXPECT_EQ(U8(url.GetPath()), c.path);
        EXPECT_EQ(U8(url.GetQuery()), c.query);
        EXPECT_EQ(U8(url.ToText()), c.written);
    }
    const UrlParts full(CStringW(u"http://h.x:81/a?q"));
    EXPECT_EQ(U8(full.ToText(255, UrlParts::kScheme | UrlParts::kQuery)), "h.x:81/a");
    // A URL built from parts is valid only with both a scheme and a host.
    EXPECT_FALSE(UrlParts(u"", u"h", u"/p", u"", u"").IsValid());
    EXPECT_FALSE(UrlParts(u"http", u"", u"/p", u"", u"").IsValid());

    UrlParts query(u"http", u"h", u"/p", u"", u"");
    // Appending an empty query leaves the text unchanged, with no "?" added.
    query.AppendQuery(CStringW());
    EXPECT_EQ(U8(query.ToText()), "http://h/p");
    query.AppendQuery(u"a=1");
    // A parameter with an empty value is written as its bare name, "b", and one with an empty name
    // is dropped, so "3" never appears.
    query.AddQueryParameter(u"b", u"");
    query.AddQueryParameter(u"c", u"2");
    query.AddQueryParameter(u"", u"3");
    EXPECT_EQ(U8(query.ToText()), "http://h/p?a=1&b&c=2");
}

TEST(PortalAddresses, BuildsChannelVersionAndAgent) {
    const PortalContext plain = Context(u"HOST");
    const PortalContext withPort = Context(u"HOST:8080", u"a b&c");
    struct Case {
        UrlParts url;
        const char* text;
    };
    // Channel 0 maps to news and 1 to highlights. With the boolean true, wky is left out even when
    // a workplace is set. With false, wky is added only for a non-empty workplace, percent-encoded
    // so that "a b&c" becomes "a%20b%26c". An empty host yields an empty text.
    const Case cases[] = {
        {BuildChannelUrl(plain, 0, true), "http://HOST/portal/channel/news?app=Orvane50&vno=5.0.12&cty=CH&lng=DES"},
        {BuildChannelUrl(plain, 0, false), "http://HOST/portal/channel/news?app=Orvane50&vno=5.0.12&cty=CH&lng=DES"},
        {BuildChannelUrl(withPort, 0, false),
         "http://HOST:8080/portal/channel/news?app=Orvane50&vno=5.0.12&cty=CH&lng=DES&wky=a%20b%26c"},
        {BuildChannelUrl(withPort, 1, true),
         "http://HOST:8080/portal/channel/highlights?app=Orvane50&vno=5.0.12&cty=CH&lng=DES"},
        {BuildVersionUrl(withPort),
         "http://HOST:8080/portal/version?app=Orvane50&vno=5.0.12&cty=CH&lng=DES&wky=a%20b%26c"},
        {BuildChannelUrl(Context(u""), 0, true), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(U8(c.url.ToText()), c.text);
    // Channel 5 maps to education, and AppendHtmlSuffix adds "/html" after a slash.
    EXPECT_EQ(U8(BuildChannelPath(5)), "/portal/channel/education");
    EXPECT_EQ(U8(AppendHtmlSuffix(u"x")), "x/html");
    EXPECT_EQ(U8(BuildPortalUserAgent(u"Orvane50", VersionNumber(5, 0, 12, 0))), "Orvane50/5.0.12");
    EXPECT_EQ(U8(BuildPortalUserAgent(u"Orvane50", VersionNumber(5, 0, 12, 3))), "Orvane50/5.0.12.3");
}

TEST(PortalAddresses, OpensOnlyPlainLinksToThePortal) {
    struct Case {
        const char16_t* host;
        const char16_t* link;
        const char* opened; // empty: refused
    };
    // A link passes only when its scheme is exactly "http" and its host and port equal the context
    // host as written, letter case included; the path need not start with /portal. A passing link
    // gets the portal parameters, wky among them, after any query it already had. These all give
    // an empty result: a host followed by ":@" and another name, a port on one side only, and an
    // empty context host.
    const Case cases[] = {
        {u"HOST", u"http://HOST/portal/a", "http://HOST/portal/a?app=Orvane50&vno=5.0.12&cty=CH&lng=DES&wky=W"},
        {u"HOST", u"http://HOST/portal/a?x=1",
         "http://HOST/portal/a?x=1&app=Orvane50&vno=5.0.12&cty=CH&lng=DES&wky=W"},
        {u"HOST:81", u"http://HOST:81/a", "http://HOST:81/a?app=Orvane50&vno=5.0.12&cty=CH&lng=DES&wky=W"},
        {u"HOST", u"https://HOST/", ""},
        {u"HOST", u"HTTP://HOST/", ""},
        {u"HOST", u"http://other/", ""},
        {u"HOST", u"http://host/", ""},
        {u"HOST", u"http://HOST:@evil.x/", ""},
        {u"HOST", u"http://HOST:81/", ""},
        {u"HOST:81", u"http://HOST/", ""},
        {u"HOST", u"not an address", ""},
        {u"", u"http:///", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(CStringW(c.link)));
        EXPECT_EQ(U8(CheckedPortalLink(Context(c.host, u"W"), UrlParts(CStringW(c.link))).ToText()), c.opened);
    }
}

} // namespace
