/*
 * Checks how a meeting link is found in an event's free text and matched to a calling service.
 * Links are picked out of the text, a redirect wrapper is opened one layer deep, and the result is
 * judged by scheme, or by host and path together. The first link that belongs to a service wins
 * and is returned as it was written. The last test covers the link finder alone: its ranges, its
 * size limit and malformed input.
 */
#include "kit/widgets/calendar/AgendaCall.h"
#include "kit/widgets/calendar/AgendaLinkFinder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using kit::AgendaCall;
using Service = kit::AgendaCallService;

// An empty service means that the address must not be taken for a call.
struct ServiceRow {
    const char *url;
    std::optional<Service> service;
};

const ServiceRow serviceRows[] = {
    {"https://acme.zoom.us/j/123", Service::zoom},
    {"https://zoom.us/J/123", Service::zoom},
    {"https://zoom.us/my/room", Service::zoom},
    {"https://zoom.us/w/1", Service::zoom},
    {"https://zoom.us/wc/1/join", Service::zoom},
    {"https://zoom.us/s/1", Service::zoom},
    {"https://zoom.us/x/123", std::nullopt},
    {"https://zoom.us", std::nullopt},
    {"https://notzoom.us/j/1", std::nullopt},
    {"https://agency.zoomgov.com/j/1", Service::zoom},
    {"ZOOMMTG://zoom.us/join?confno=1", Service::zoom},
    {"zoomus://anything", Service::zoom},
    {"https://meet.google.com/abc-defg-hij", Service::googleMeet},
    {"https://meet.google.com/", std::nullopt},
    {"https://x.meet.google.com/abc", std::nullopt},
    {"https://teams.microsoft.com/l/meetup-join/19%3ameeting", Service::teams},
    {"https://teams.microsoft.com/meetingOptions/?x=1", std::nullopt},
    {"https://teams.microsoft.com", std::nullopt},
    {"https://teams.live.com/meet/123", Service::teams},
    {"https://dod.teams.microsoft.us/l/meetup-join/1", Service::teams},
    {"msteams:/l/meetup-join/1", Service::teams},
    {"https://acme.webex.com/meet/bob", Service::webex},
    {"https://help.webex.com/article/1", std::nullopt},
    {"webex://meet", Service::webex},
    {"https://facetime.apple.com/", std::nullopt},
    {"https://facetime.apple.com/join", Service::faceTime},
    {"FaceTime-Audio:+15555550100", Service::faceTime},
    {"mailto:bob@zoom.us", std::nullopt},
    {"ftp://zoom.us/j/1", std::nullopt},
};

} // namespace

TEST(AgendaCall, ServicesBySchemeOrHostAndPath)
{
    for (const ServiceRow &row : serviceRows)
        EXPECT_EQ(AgendaCall::serviceOf(QUrl(QString::fromLatin1(row.url))), row.service) << row.url;
    // Names are matched with their exact letter case, so the capitalised form finds nothing.
    EXPECT_EQ(kit::enumFromName<Service>(u"Zoom"), std::nullopt);
    EXPECT_EQ(kit::enumFromName<Service>(u"googleMeet"), Service::googleMeet);
    EXPECT_EQ(kit::enumTitle(Service::teams), u"Microsoft Teams"_s);
    EXPECT_EQ(AgendaCall::symbol(Service::faceTime), u"video.fill"_s);
    EXPECT_EQ(AgendaCall::symbol(Service::webex), u"video"_s);
}

TEST(AgendaCall, WrappersAreOpenedOnce)
{
    const QString teams = u"https://teams.microsoft.com/l/meetup-join/19%3Ameeting_X"_s;
    // Encoding turns the link's own %3A into %253A, so exactly one round of decoding gives back
    // the original; a second would damage it.
    const QString wrapped = u"https://eur01.safelinks.protection.outlook.com/?url="_s
                            + QString::fromLatin1(QUrl::toPercentEncoding(teams)) + u"&data=1"_s;
    EXPECT_EQ(AgendaCall::unwrapped(QUrl(wrapped)), QUrl(teams));
    const std::optional<AgendaCall> call = AgendaCall::find({u"Join: "_s + wrapped});
    ASSERT_TRUE(call);
    EXPECT_EQ(call->service, Service::teams);
    EXPECT_EQ(call->url, teams);

    // Only the outer layer comes off, which leaves another wrapper address. That host is no
    // calling service, so find returns nothing.
    const QString twice = u"https://safelinks.protection.outlook.com/?url="_s
                          + QString::fromLatin1(QUrl::toPercentEncoding(wrapped));
    EXPECT_EQ(AgendaCall::unwrapped(QUrl(twice)), QUrl(wrapped));
    EXPECT_EQ(AgendaCall::find({twice}), std::nullopt);

    const QString zoom = u"https://zoom.us/j/42"_s;
    const QUrl redirect(u"https://www.google.com/url?q="_s + QString::fromLatin1(QUrl::toPercentEncoding(zoom)));
    EXPECT_EQ(AgendaCall::unwrapped(redirect), QUrl(zoom));
    // The q parameter counts as a target only under the path /url; a search that happens to
    // contain a link comes back unchanged.
    const QUrl search(u"https://google.com/search?q="_s + QString::fromLatin1(QUrl::toPercentEncoding(zoom)));
    EXPECT_EQ(AgendaCall::unwrapped(search), search);
    // With the parameter missing, empty, in the wrong letter case or not a link, the original
    // address is returned, so callers always have a URL to go on with.
    for (const QString &odd : {u"https://google.com/url"_s, u"https://google.com/url?q="_s,
                               u"https://google.com/url?Q=https://zoom.us/j/1"_s, u"https://google.com/url?q=%20not%20a%20link"_s})
        EXPECT_EQ(AgendaCall::unwrapped(QUrl(odd)), QUrl(odd)) << odd.toStdString();
}

TEST(AgendaCall, TheFirstCallLinkWinsAcrossTextsAndLinks)
{
    const auto serviceOf = [](const QList<std::optional<QString>> &texts) {
        const std::optional<AgendaCall> call = AgendaCall::find(texts);
        return call ? std::optional(call->service) : std::nullopt;
    };
    // A link that is no call is passed over rather than ending the search, and the full stop after
    // the second is not part of it.
    EXPECT_EQ(serviceOf({u"See https://example.com/agenda then https://acme.webex.com/meet/bob."_s}), Service::webex);
    // Order in the list decides, not a ranking of services: absent texts are skipped, and the next
    // line swaps the same two links and gets the other service.
    EXPECT_EQ(serviceOf({std::nullopt, u"https://teams.live.com/meet/1"_s, u"https://zoom.us/j/1"_s}), Service::teams);
    EXPECT_EQ(serviceOf({u"https://zoom.us/j/1"_s, u"https://teams.live.com/meet/1"_s}), Service::zoom);
    EXPECT_EQ(serviceOf({u"meet.google.com/abc-defg-hij and zoom.us/j/1"_s}), Service::googleMeet);
    EXPECT_EQ(serviceOf({u""_s, std::nullopt, u"mailto:a@zoom.us"_s}), std::nullopt);
}

// The link to open is the one written, every character kept: scheme and host in their letter
// case, escapes as they were, inside a wrapper too.
TEST(AgendaCall, LinksAreKeptAsWritten)
{
    const QString teams = u"HTTPS://Teams.Microsoft.com/l/meetup-join/19%3ameeting_Xy%2Fz"_s;
    const struct {
        const char *name;
        QString text;
        QString url;
    } cases[] = {
        {"caseAndEscapes", u"(https://Zoom.us/j/1?PWD=Ab%2fc)."_s, u"https://Zoom.us/j/1?PWD=Ab%2fc"_s},
        {"upperScheme", u"HTTPS://ACME.ZOOM.US/J/7"_s, u"HTTPS://ACME.ZOOM.US/J/7"_s},
        {"bare", u"Dial in at Meet.Google.com/abc-DEFG-hij today"_s, u"http://Meet.Google.com/abc-DEFG-hij"_s},
        {"wrapped", u"https://eur01.safelinks.protection.outlook.com/?url="_s
                        + QString::fromLatin1(QUrl::toPercentEncoding(teams)) + u"&data=1"_s,
         teams},
    };
    for (const auto &c : cases) {
        const std::optional<AgendaCall> call = AgendaCall::find({c.text});
        ASSERT_TRUE(call) << c.name;
        EXPECT_EQ(call->url, c.url) << c.name;
    }
}

TEST(AgendaLinkFinder, LinksWithTheirRanges)
{
    using Link = kit::AgendaLinkFinder::Link;
    const QString text = u"Call zoom.us/j/1, mail bob@example.org or see www.example.com. Mr.Smith e.g. x"_s;
    const QList<Link> links = kit::AgendaLinkFinder::links(text);
    ASSERT_EQ(links.size(), 3);
    // The range covers what stands in the text, 11 characters from index 5, although the link
    // itself is longer by the added scheme. It is what a caller needs to mark the words in place.
    EXPECT_EQ(links[0], (Link{QUrl(u"http://zoom.us/j/1"_s), 5, 11, u"http://zoom.us/j/1"_s}));
    EXPECT_EQ(links[1].url, QUrl(u"mailto:bob@example.org"_s));
    EXPECT_EQ(text.mid(links[2].start, links[2].length), u"www.example.com"_s);
    // Ranges count UTF-16 units.
    const QList<Link> emoji = kit::AgendaLinkFinder::links(u"\U0001F600 https://a.example/x"_s);
    ASSERT_EQ(emoji.size(), 1);
    // The emoji is a surrogate pair, so two units and a space come before the link.
    EXPECT_EQ(emoji.first().start, 3);

    // Only the first 64 KiB of a huge note are looked at.
    QString huge(10 * 1024 * 1024, u'a');
    // Each insert is as long as the 21 characters it replaces, so the size stays the same, and its
    // spaces part the link from the surrounding letters. The first lies at 100, the second at
    // 100000, beyond the limit of 65536.
    huge.replace(100, 21, u" https://zoom.us/j/1 "_s);
    huge.replace(100000, 21, u" https://zoom.us/j/2 "_s);
    const QList<Link> early = kit::AgendaLinkFinder::links(huge);
    ASSERT_EQ(early.size(), 1);
    EXPECT_EQ(early.first().url, QUrl(u"https://zoom.us/j/1"_s));
    // Malformed and international addresses give a link or none, never a crash.
    for (const QString &odd : {u"http://[::1"_s, u"https://bücher.example/x"_s, u"https://%zz/"_s, u"xn--.de/x"_s, u"://"_s})
        kit::AgendaLinkFinder::links(odd);
}
