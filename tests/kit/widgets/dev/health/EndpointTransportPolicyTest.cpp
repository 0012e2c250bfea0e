#include "kit/widgets/dev/health/EndpointTransportPolicy.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

kit::EndpointTransportPolicy policyOf(const char *json)
{
    return kit::EndpointTransportPolicy(QJsonDocument::fromJson(json).object());
}

TEST(EndpointTransportPolicy, ReadsTheThreeFacts)
{
    EXPECT_EQ(policyOf("{}"), kit::EndpointTransportPolicy());
    EXPECT_TRUE(policyOf(R"({"NSAllowsArbitraryLoads": true})").allowsAny);
    // Any of the narrower keys overrides arbitrary loads by being there, whatever its value.
    for (const char *key : {"NSAllowsLocalNetworking", "NSAllowsArbitraryLoadsInWebContent", "NSAllowsArbitraryLoadsForMedia"}) {
        const QJsonObject settings{{u"NSAllowsArbitraryLoads"_s, true}, {QString::fromUtf8(key), false}};
        EXPECT_FALSE(kit::EndpointTransportPolicy(settings).allowsAny) << key;
    }
    EXPECT_FALSE(policyOf(R"({"NSAllowsArbitraryLoads": "YES"})").allowsAny);

    const auto policy = policyOf(R"({"NSExceptionDomains": {
        "Example.DEV": {"NSExceptionAllowsInsecureHTTPLoads": true},
        "b.dev": {"NSExceptionAllowsInsecureHTTPLoads": true, "NSIncludesSubdomains": true},
        "empty.dev": {},
        "off.dev": {"NSExceptionAllowsInsecureHTTPLoads": false},
        "missing.dev": {"NSIncludesSubdomains": true}}})");
    EXPECT_EQ(policy.exceptions, (QMap<QString, bool>{{u"example.dev"_s, false}, {u"b.dev"_s, true}}));

    EXPECT_EQ(kit::EndpointTransportPolicy::fromBundleJson(R"({"NSAppTransportSecurity": {"NSAllowsLocalNetworking": true}})"),
              policyOf(R"({"NSAllowsLocalNetworking": true})"));
    EXPECT_EQ(kit::EndpointTransportPolicy::fromBundleJson("[1]"), kit::EndpointTransportPolicy());
}

TEST(EndpointTransportPolicy, AllowsPlainHTTP)
{
    const auto empty = kit::EndpointTransportPolicy();
    const auto any = policyOf(R"({"NSAllowsArbitraryLoads": true})");
    const auto local = policyOf(R"({"NSAllowsLocalNetworking": true})");
    const auto exceptions = policyOf(R"({"NSExceptionDomains": {
        "Example.DEV": {"NSExceptionAllowsInsecureHTTPLoads": true},
        "b.dev": {"NSExceptionAllowsInsecureHTTPLoads": true, "NSIncludesSubdomains": true}}})");
    const struct {
        const char *host;
        const kit::EndpointTransportPolicy &policy;
        bool allowed;
    } rows[] = {
        {"localhost", empty, true},       {"LocalHost", empty, true},     {"[::1]", empty, true},
        {"127.8.9.1", empty, true},       {"::1", empty, true},           {"10.0.0.5", empty, false},
        {"nas", empty, false},            {"example.com", empty, false},  {"example.com", any, true},
        {"example.dev", exceptions, true}, {"EXAMPLE.dev", exceptions, true}, {"a.example.dev", exceptions, false},
        {"b.dev", exceptions, true},      {"a.b.dev", exceptions, true},  {"ab.dev", exceptions, false},
        {"nas", local, true},             {"printer.local", local, true}, {"10.0.0.5", local, true},
        {"8.8.8.8", local, true},         {"[fe80::1]", local, true},     {"example.com", local, false},
        {"127.1", empty, false},
    };
    for (const auto &row : rows)
        EXPECT_EQ(row.policy.allowsPlainHTTP(QString::fromUtf8(row.host)), row.allowed) << row.host;
}

} // namespace
