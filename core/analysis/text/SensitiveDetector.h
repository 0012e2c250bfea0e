#pragma once

#include <QLatin1StringView>
#include <QStringView>

#include <array>

namespace vavi {

// Whether a copied text looks like a secret: a payment card number, a short digit code, an
// access token of a well-known service, a private key or a long key-like token.
namespace SensitiveDetector {

// The opening characters of the access tokens of well-known services, as the services publish
// them. Order does not matter.
inline constexpr std::array<QLatin1StringView, 17> tokenPrefixes{
    QLatin1StringView("sk-"),          // AI-model service secret key
    QLatin1StringView("sk_live_"),     // payment service: live secret key
    QLatin1StringView("sk_test_"),     // test secret key
    QLatin1StringView("pk_live_"),     // live publishable key
    QLatin1StringView("rk_live_"),     // live restricted key
    QLatin1StringView("ghp_"),         // code hosting: personal access token
    QLatin1StringView("gho_"),         // OAuth access token
    QLatin1StringView("ghs_"),         // server-to-server token
    QLatin1StringView("github_pat_"),  // fine-grained personal access token
    QLatin1StringView("xoxb-"),        // team chat: bot token
    QLatin1StringView("xoxp-"),        // user token
    QLatin1StringView("AKIA"),         // cloud provider: long-term access-key id
    QLatin1StringView("ASIA"),         // temporary access-key id
    QLatin1StringView("AIza"),         // search and cloud services API key
    QLatin1StringView("glpat-"),       // second code host: personal access token
    QLatin1StringView("npm_"),         // package registry access token
    QLatin1StringView("eyJ"),          // JSON Web Token: base64url of `{"` and a letter
};

// Texts longer than this many characters (after trimming) are never taken for a secret.
inline constexpr qsizetype maxCharacters = 4096;

// The text, trimmed of white space and line breaks, is tested by these rules in order; the
// first that decides is the answer: empty or too long, no; several lines, no; a card number,
// yes; four to eight digits, yes; at least 16 characters without a space that open with a
// token prefix, yes; a private-key marker anywhere, yes; a space, no; fewer than 32 or more
// than 512 characters, no; anything beyond ASCII letters, digits and "_-+/=.", no; no digit or
// no letter, no; both "/" and "." (a path or an address), no; otherwise yes.
bool isSensitive(QStringView text);

// 13 to 23 characters of digits, spaces and hyphens holding 13 to 19 digits that pass the
// Luhn check. The text is taken as given, not trimmed.
bool isCardNumber(QStringView text);

} // namespace SensitiveDetector

} // namespace vavi
