/*
 * Builds the portal's addresses from a PortalContext. The host and port are split from the
 * configured host text, and channel and version paths sit under a product prefix. The query
 * carries app, version, country and language, and the longer form adds the workplace key. The
 * context is read from program settings and the locale, and every URL it yields is plain http.
 * Links from a channel pass through CheckedPortalLink before a browser sees them.
 */
#include "startpage/PortalAddresses.h"

#include "core/LanguageIds.h"
#include "core/LanguageModules.h"
#include "core/ProductConstants.h"
#include "core/SystemHelpers.h"
#include "document/DocumentHost.h"
#include "services/ProgramSettings.h"

#include <string>

namespace {

const char16_t* const kChannelNames[] = {u"news", u"highlights", u"products", u"topcontent", u"accounting",
                                         u"education"};

CStringW FromUnits(const std::u16string& units) {
    CStringW out;
    out.SetText(units.data(), static_cast<unsigned>(units.size()));
    return out;
}

// Items are joined by '&'. The key carries its own '=', and AppendQueryValue adds the value,
// giving app=X&vno=Y.
void AppendItem(std::u16string& query, const char16_t* key, const CStringW& value) {
    if (!query.empty()) query += u'&';
    query += key;
    AppendQueryValue(query, value);
}

// Splits "host:port"; the port is empty when none is given.
void SplitHost(const CStringW& hostAndPort, CStringW& host, CStringW& port) {
    // Parsing through an http URL lets UrlParts do the split: "portal:8080" gives host "portal"
    // and port "8080".
    const UrlParts parsed(CStringW(u"http://") + hostAndPort);
    host = parsed.GetHost();
    port = parsed.GetPort();
}

UrlParts PortalUrl(const PortalContext& context, const CStringW& path, const CStringW& query) {
    CStringW host, port;
    SplitHost(context.host, host, port);
    return UrlParts(CStringW(u"http"), host, path, query, port);
}

bool IsDigits(const CStringW& text) {
    for (const char16_t c : text.Units())
        if (c < u'0' || c > u'9') return false;
    return true;
}

} // namespace

PortalContext PortalContext::FromProgram() {
    PortalContext context;
    const ProgramSettings& settings = CurrentProgramSettings();
    context.host = settings.PortalHost;
    context.productCode = GetProductCode();
    context.versionText = GetProgramVersionText();
    GetLocaleText(kLocaleUserDefault, kLocaleIsoCountry, context.country);
    const LanguageModules* modules = GetLanguageModules();
    // Without language modules, the abbreviation is looked up for language 0.
    context.language = GetLanguageAbbreviation(modules ? modules->GetCurrentLanguage() : 0);
    context.workplace = settings.Workplace;
    return context;
}

CStringW BuildChannelPath(int channel) {
    // Only the six indexes of kChannelNames give a path; for example, channel 1 gives the prefix
    // followed by "channel/highlights".
    if (channel < 0 || channel > 5) return CStringW();
    return GetProductConstant(4) + CStringW(u"channel/") + CStringW(kChannelNames[channel]);
}

CStringW BuildPortalQuery(const PortalContext& context) {
    std::u16string query;
    AppendItem(query, u"app=", context.productCode);
    AppendItem(query, u"vno=", context.versionText);
    AppendItem(query, u"cty=", context.country);
    AppendItem(query, u"lng=", context.language);
    return FromUnits(query);
}

CStringW BuildWorkplacePortalQuery(const PortalContext& context) {
    std::u16string query(BuildPortalQuery(context).Units());
    if (context.workplace.HasText()) AppendItem(query, u"wky=", context.workplace);
    return FromUnits(query);
}

UrlParts BuildChannelUrl(const PortalContext& context, int channel, bool forBrowser) {
    // The browser gets the short query; downloads get the long one, which adds the workplace key
    // when one is set.
    return PortalUrl(context, BuildChannelPath(channel),
                     forBrowser ? BuildPortalQuery(context) : BuildWorkplacePortalQuery(context));
}

UrlParts BuildVersionUrl(const PortalContext& context) {
    return PortalUrl(context, GetProductConstant(4) + CStringW(u"version"), BuildWorkplacePortalQuery(context));
}

UrlParts AddPortalQuery(const PortalContext& context, const UrlParts& url, bool shortForm) {
    UrlParts out = url;
    out.AppendQuery(shortForm ? BuildPortalQuery(context) : BuildWorkplacePortalQuery(context));
    return out;
}

CStringW AppendHtmlSuffix(const CStringW& text) {
    return text + CStringW(u"/html");
}

CStringW BuildPortalUserAgent(const CStringW& productCode, const VersionNumber& version) {
    CStringW text = productCode;
    text += u'/';
    const int parts[] = {version.major, version.minor, version.release, version.extra};
    for (int i = 0; i < 4; ++i) {
        if (i == 3 && parts[i] == 0) break;
        CStringW number;
        number.SetInt(parts[i], true);
        if (i > 0) text += u'.';
        text += number;
    }
    return text;
}

UrlParts CheckedPortalLink(const PortalContext& context, const UrlParts& link) {
    // Without a host, or with a link that is not valid, the answer is an empty UrlParts.
    if (!context.host.HasText() || !link.IsValid()) return UrlParts();
    CStringW host, port;
    SplitHost(context.host, host, port);
    // A port must be digits and the portal's own: "http://HOST:@evil.x/" would
    // take a browser to another host.
    const bool sameHost = link.GetScheme().Units() == u"http" && link.GetHost().Units() == host.Units();
    // An empty port passes IsDigits, so a portal set without a port accepts only links without
    // one. A link that passes gets the long query with the workplace key.
    if (!sameHost || !IsDigits(link.GetPort()) || link.GetPort().Units() != port.Units()) return UrlParts();
    return AddPortalQuery(context, link, false);
}
