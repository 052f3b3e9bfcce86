#pragma once
// The addresses the program sends to the portal: channel documents, the
// version document and links of channel items opened in the browser. Every
// query names the program, its version, the user's country and language and,
// in the workplace form, the workplace key; values are percent-encoded.

#include "core/CStringW.h"
#include "core/VersionNumber.h"
#include "startpage/UrlParts.h"

// What the addresses are made of; FromProgram reads the running program's.
struct PortalContext {
    CStringW host;         // "host" or "host:port"; empty: no portal
    CStringW productCode;  // "Orvane50"
    CStringW versionText;  // "5.0.12"
    CStringW country;      // ISO 3166 code of the user's locale
    CStringW language;     // abbreviation of the program language
    CStringW workplace;    // the setting Workplace

    static PortalContext FromProgram();
};

CStringW BuildChannelPath(int channel);
CStringW BuildPortalQuery(const PortalContext& context);
CStringW BuildWorkplacePortalQuery(const PortalContext& context);
// Download form (forBrowser false) with the workplace item, browser form without.
UrlParts BuildChannelUrl(const PortalContext& context, int channel, bool forBrowser);
UrlParts BuildVersionUrl(const PortalContext& context);
UrlParts AddPortalQuery(const PortalContext& context, const UrlParts& url, bool shortForm);
CStringW AppendHtmlSuffix(const CStringW& text);
// "Orvane50/5.0.12", with ".n" when the fourth version number n is not 0.
CStringW BuildPortalUserAgent(const CStringW& productCode, const VersionNumber& version);
// The address a browser may be given for link: plain "http" to the portal's
// own host and port; an invalid record when the link is any other.
UrlParts CheckedPortalLink(const PortalContext& context, const UrlParts& link);
