#include "kit/widgets/dev/health/EndpointURL.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Problem = kit::EndpointURL::Problem;

namespace {

kit::EndpointTransportPolicy localNetworking()
{
    return kit::EndpointTransportPolicy(QJsonObject{{u"NSAllowsLocalNetworking"_s, true}});
}

struct ParseCase {
    const char *name;
    QString typed;
    bool localNetworking;
    std::variant<QString, Problem> expected; // the absolute string, or the refusal
};

class EndpointURLParse : public testing::TestWithParam<ParseCase> {};

TEST_P(EndpointURLParse, NormalisesOrRefuses)
{
    const ParseCase &row = GetParam();
    const auto result = kit::EndpointURL::parse(row.typed, row.localNetworking ? localNetworking()
                                                                              : kit::EndpointTransportPolicy());
    if (const auto *text = std::get_if<QString>(&row.expected)) {
        ASSERT_TRUE(result.has_value()) << kit::enumName(result.error()).toStdString();
        EXPECT_EQ(kit::EndpointURL::text(*result), *text);
        EXPECT_TRUE(kit::EndpointURL::isCheckable(*result));
    } else {
        ASSERT_FALSE(result.has_value()) << kit::EndpointURL::text(*result).toStdString();
        EXPECT_EQ(result.error(), std::get<Problem>(row.expected));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EndpointURLParse,
    testing::Values(
        ParseCase{"blank", u" \n\t "_s, false, Problem::notAddress},
        ParseCase{"empty", QString(), false, Problem::notAddress},
        ParseCase{"publicName", u"  example.com\n"_s, false, u"https://example.com/"_s},
        ParseCase{"loopbackName", u"localhost:3000"_s, false, u"http://localhost:3000/"_s},
        ParseCase{"loopbackLiteral", u"127.0.0.1:8080/health"_s, false, u"http://127.0.0.1:8080/health"_s},
        ParseCase{"bracketedLoopback", u"[::1]:9000"_s, false, u"http://[::1]:9000/"_s},
        ParseCase{"privateLiteralRefused", u"10.0.0.5"_s, false, Problem::plainHTTP},
        ParseCase{"privateLiteralLocalNetworking", u"10.0.0.5"_s, true, u"http://10.0.0.5/"_s},
        ParseCase{"localSuffixRefused", u"printer.local/status"_s, false, Problem::plainHTTP},
        ParseCase{"localSuffixLocalNetworking", u"printer.local/status"_s, true, u"http://printer.local/status"_s},
        ParseCase{"typedPlainHTTPRefused", u"http://example.com"_s, true, Problem::plainHTTP},
        ParseCase{"capitalsAndDefaultPort", u"HTTPS://X.Example:443/A#b"_s, false, u"https://x.example/A"_s},
        ParseCase{"plainDefaultPort", u"http://localhost:80"_s, false, u"http://localhost/"_s},
        ParseCase{"otherPortStays", u"https://example.com:8443"_s, false, u"https://example.com:8443/"_s},
        ParseCase{"queryKeptAsTyped", u"example.com/a?codec=1&B=2#top"_s, false, u"https://example.com/a?codec=1&B=2"_s},
        ParseCase{"credentialsBeforeSecret", u"https://user:pass@example.com/?token=1"_s, false, Problem::credentials},
        ParseCase{"emptyUserName", u"https://@example.com/"_s, false, Problem::credentials},
        ParseCase{"userWithoutScheme", u"me@example.com"_s, false, Problem::credentials},
        ParseCase{"apiKeyHeader", u"example.com/?X-Api-Key=1"_s, false, Problem::secret},
        ParseCase{"tokenAnyCase", u"example.com/?Token=abc"_s, false, Problem::secret},
        ParseCase{"exactlyCode", u"example.com/?code=1"_s, false, Problem::secret},
        ParseCase{"otherScheme", u"ftp://example.com/file"_s, false, Problem::scheme},
        ParseCase{"schemeBeforeParsing", u"javascript://%0aalert(1)"_s, false, Problem::scheme},
        ParseCase{"rawSpace", u"example.com/a b"_s, false, Problem::notAddress},
        ParseCase{"nul", u"example.com/\u0000x"_s, false, Problem::notAddress},
        ParseCase{"noHost", u"https:///path"_s, false, Problem::notAddress},
        ParseCase{"unicodeHost", u"b\u00fccher.example"_s, false, u"https://xn--bcher-kva.example/"_s},
        ParseCase{"punycodeHost", u"XN--BCHER-KVA.example/x"_s, false, u"https://xn--bcher-kva.example/x"_s}),
    testenv::caseName);

TEST(EndpointURL, SpellingsOfOneAddressShareOneString)
{
    const kit::EndpointTransportPolicy policy;
    const QString expected = u"https://example.com/"_s;
    for (const QString &typed : {u"example.com"_s, u"HTTPS://EXAMPLE.COM"_s, u"https://example.com:443/#x"_s,
                                 u"https://Example.com/"_s}) {
        const auto url = kit::EndpointURL::parse(typed, policy);
        ASSERT_TRUE(url.has_value()) << typed.toStdString();
        EXPECT_EQ(kit::EndpointURL::text(*url), expected) << typed.toStdString();
    }
}

TEST(EndpointURL, LongTextsEndWithoutACrash)
{
    const kit::EndpointTransportPolicy policy;
    const QString longPath = u"example.com/"_s + QString(100 * 1024, u'a');
    const auto path = kit::EndpointURL::parse(longPath, policy);
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(kit::EndpointURL::text(*path).size(), longPath.size() + 8);
    // A host of 100 KB is no host name: DNS names end at 253 characters.
    EXPECT_FALSE(kit::EndpointURL::parse(QString(100 * 1024, u'x') + u".example"_s, policy).has_value());
}

TEST(EndpointURL, LooksLocal)
{
    for (const char *local : {"localhost", "LOCALHOST:3000", "nas", "box.lan/x", "svc.internal", "a.home.arpa",
                              "site.test", "dev.localhost", "[fe80::1]:80", "8.8.8.8", "me@10.0.0.1:22", ""})
        EXPECT_TRUE(kit::EndpointURL::looksLocal(QString::fromUtf8(local))) << local;
    for (const char *remote : {"example.com", "1.2.3", "1.2.3.256", "1.2.3.4.5", "1..2.3", "localhost.example.com"})
        EXPECT_FALSE(kit::EndpointURL::looksLocal(QString::fromUtf8(remote))) << remote;
}

TEST(EndpointURL, Labels)
{
    const struct {
        const char *url;
        const char *label;
    } rows[] = {
        {"https://example.com/", "example.com"},
        {"http://localhost:3000/", "localhost:3000"},
        {"https://example.com/api/health?full=1", "example.com/api/health?full=1"},
        {"https://example.com/a%20b", "example.com/a b"},
        {"https://example.com/?", "example.com"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(kit::EndpointURL::label(QUrl(QString::fromUtf8(row.url))), QString::fromUtf8(row.label)) << row.url;
}

TEST(EndpointURL, StoredListRoundTripsAndBadTextGivesNothing)
{
    const QList<QUrl> urls{QUrl(u"https://example.com/health"_s), QUrl(u"http://localhost:3000/"_s)};
    const auto stored = kit::EndpointURL::encode(urls);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(*stored, u"[\"https://example.com/health\",\"http://localhost:3000/\"]"_s);
    EXPECT_EQ(kit::EndpointURL::decode(stored), urls);
    EXPECT_FALSE(kit::EndpointURL::encode({}).has_value());

    for (const QString &bad : {u"not json"_s, u"{\"a\":1}"_s, u"[\"https://a.example/\", 3]"_s, QString()})
        EXPECT_TRUE(kit::EndpointURL::decode(bad).isEmpty()) << bad.toStdString();
    EXPECT_TRUE(kit::EndpointURL::decode(std::nullopt).isEmpty());
    // Strings that are no checkable address are dropped, the rest kept in order.
    EXPECT_EQ(kit::EndpointURL::decode(u"[\"ftp://a.example/\",\"https://b.example/\",\"nohost\",\"http://c.example/\"]"_s),
              (QList<QUrl>{QUrl(u"https://b.example/"_s), QUrl(u"http://c.example/"_s)}));
}

TEST(EndpointURL, Messages)
{
    EXPECT_EQ(kit::EndpointURL::message(Problem::notAddress), u"Type a web address, like example.com/health"_s);
    EXPECT_EQ(kit::EndpointURL::message(Problem::full), u"That\u2019s as many as one widget checks"_s);
    EXPECT_EQ(kit::EndpointURL::message(Problem::plainHTTP), u"Use https: plain http works only for localhost"_s);
}

} // namespace
