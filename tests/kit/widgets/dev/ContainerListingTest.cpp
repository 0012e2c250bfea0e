/*
 * Tests how the listings of container tools are turned into container records. Small tables cover
 * the port text and the label text by themselves; the later tests pass whole listings through and
 * check that the same rules hold there. Three forms are read: one JSON object a line, the array of
 * the socket API and Podman's array with port ranges. Entries that can't be used are dropped one
 * by one, so noise in a listing doesn't cost its good entries.
 */
#include "kit/widgets/dev/ContainerListing.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Ports = QList<kit::ContainerPortMapping>;
using State = kit::EngineContainer::State;

// Builds the expected list for ports that are reachable on this machine. Wildcard and loopback
// addresses are all reported as "localhost", so most rows need nothing but the numbers.
Ports local(std::initializer_list<int> ports)
{
    Ports list;
    for (const int port : ports)
        list.append({u"localhost"_s, port});
    return list;
}

// One row: the tool's port text and the mappings that must come out, in order.
struct PortTextCase {
    const char *name;
    QString text;
    Ports ports;
};

class ContainerListingPortText : public testing::TestWithParam<PortTextCase> {};

TEST_P(ContainerListingPortText, KeepsPublishedTcpPortsOnce)
{
    EXPECT_EQ(kit::ContainerListing::ports(GetParam().text), GetParam().ports);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContainerListingPortText,
    testing::Values(PortTextCase{"bothFamiliesOnce", u"0.0.0.0:8080->80/tcp, [::]:8080->80/tcp"_s, local({8080})},
                    PortTextCase{"range", u"127.0.0.1:5000-5003->5000-5003/tcp"_s, local({5000, 5001, 5002, 5003})},
                    PortTextCase{"rangeCappedAtEight", u"0.0.0.0:8000-8020->8000-8020/tcp"_s,
                                 local({8000, 8001, 8002, 8003, 8004, 8005, 8006, 8007})},
                    PortTextCase{"reversedRange", u"0.0.0.0:9005-9001->80/tcp"_s, local({9005})},
                    PortTextCase{"otherHostKept", u"192.168.1.5:9000->9000/tcp"_s, Ports{{u"192.168.1.5"_s, 9000}}},
                    PortTextCase{"udpAndExposedOnly", u"53/udp, 0.0.0.0:53->53/udp, 80/tcp, 0.0.0.0:7->7/sctp"_s, {}},
                    PortTextCase{"noisy", u"junk->, :x->1/tcp, 0.0.0.0:-->80/tcp, ,,"_s, {}},
                    PortTextCase{"empty", u""_s, {}}),
    testenv::caseName);

// One row: a comma-separated label text and the value expected for the Compose project key, or
// none.
struct LabelCase {
    const char *name;
    QString labels;
    std::optional<QString> project;
};

class ContainerListingLabel : public testing::TestWithParam<LabelCase> {};

// The key is the same for every row, so the rows differ only in where and how it occurs in the
// text.
TEST_P(ContainerListingLabel, FindsAWholeKey)
{
    EXPECT_EQ(kit::ContainerListing::label(u"com.docker.compose.project", GetParam().labels), GetParam().project);
}

// The key has to start at the beginning or right after a comma. In "afterAPartialMatch" the first
// occurrence is the tail of a longer key, so the search must go on past it to find "b". An empty
// value counts as no project, the same as a missing key.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContainerListingLabel,
    testing::Values(LabelCase{"first", u"com.docker.compose.project=web,com.docker.compose.service=db"_s, u"web"_s},
                    LabelCase{"later", u"a=1,com.docker.compose.project=shop"_s, u"shop"_s},
                    LabelCase{"partOfAnotherKey", u"x.com.docker.compose.project=a"_s, std::nullopt},
                    LabelCase{"afterAPartialMatch", u"x.com.docker.compose.project=a,com.docker.compose.project=b"_s,
                              u"b"_s},
                    LabelCase{"emptyValue", u"com.docker.compose.project="_s, std::nullopt},
                    LabelCase{"none", u""_s, std::nullopt}),
    testenv::caseName);

TEST(ContainerListing, ReadsTheToolsLinesAndSkipsTheRest)
{
    const QString listing =
        u"{\"ID\":\"0123456789abcdef\",\"Names\":\"api,other\",\"Image\":\"team/api:1\",\"State\":\"RUNNING\","
        "\"Status\":\"Up 1 hour\",\"Ports\":\"0.0.0.0:8080->80/tcp, [::]:8080->80/tcp\","
        "\"Labels\":\"com.docker.compose.project=shop\"}\r\n"
        "\n"
        "WARNING: tool noise\n"
        "{\"Names\":\"no-id\"}\n"
        "[1,2]\n"
        "{\"ID\":\"fedcba9876543210ff\",\"Status\":\"Exited (0) 5 minutes ago\",\"Ports\":7}\u2028"
        "{\"ID\":\"\",\"Names\":\"empty-id\"}\n"_s;
    const QList<kit::EngineContainer> found = kit::ContainerListing::containers(listing);
    ASSERT_EQ(found.size(), 2);
    // The id is cut to its first 12 characters, the first of the comma-separated names is taken,
    // "RUNNING" is matched without regard to case, and the two address families fold into one
    // port.
    EXPECT_EQ(found[0], (kit::EngineContainer{.id = u"0123456789ab"_s,
                                              .name = u"api"_s,
                                              .image = u"team/api:1"_s,
                                              .state = State::running,
                                              .status = u"Up 1 hour"_s,
                                              .ports = local({8080}),
                                              .project = u"shop"_s}));
    EXPECT_EQ(found[1].name, u"fedcba987654"_s) << "no name: the short id";
    EXPECT_EQ(found[1].state, State::exited) << "no state: from the status";
    // Ports was the number 7 instead of text: a field of the wrong type is treated as empty and
    // doesn't cost the container.
    EXPECT_TRUE(found[1].ports.isEmpty());
    EXPECT_EQ(found[1].project, std::nullopt);
}

TEST(ContainerListing, ReadsArraysOfTheApiAndOfPodman)
{
    // The socket API's form, with the published ports sorted and both families folded.
    const QByteArray api = R"([
        {"Id":"aaaaaaaaaaaaaaaa","Names":["/web"],"Image":"nginx","State":"running","Status":"Up",
         "Labels":{"com.docker.compose.project":"shop"},
         "Ports":[{"IP":"0.0.0.0","PrivatePort":80,"PublicPort":9000,"Type":"tcp"},
                  {"IP":"::","PrivatePort":80,"PublicPort":8080,"Type":"tcp"},
                  {"IP":"0.0.0.0","PrivatePort":80,"PublicPort":8080,"Type":"tcp"},
                  {"IP":"192.168.1.5","PrivatePort":80,"PublicPort":80,"Type":"TCP"},
                  {"PrivatePort":53,"PublicPort":53,"Type":"udp"},
                  {"PrivatePort":443,"Type":"tcp"},{"PublicPort":0,"Type":"tcp"},"junk"]},
        {"Id":"bbbbbbbbbbbbbbbb","Names":[],"Status":"Exited (0) 5 minutes ago","Labels":{"com.docker.compose.project":""}},
        {"Names":["/no-id"]}, 7])";
    const std::optional<QList<kit::EngineContainer>> found = kit::ContainerListing::containersOfArray(api);
    // The result must be checked before it is used: no value means that the input wasn't an array,
    // and reading through it would be undefined.
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 2);
    // The API writes names with a leading slash, which is removed.
    EXPECT_EQ((*found)[0].name, u"web"_s);
    EXPECT_EQ((*found)[0].project, u"shop"_s);
    // The ports came as 9000, 8080, 8080, 80 and leave sorted with 8080 once. "TCP" in capitals
    // counts as tcp; the udp entry, the one without a PublicPort, the one with port 0 and the
    // string are dropped.
    EXPECT_EQ((*found)[0].ports, (Ports{{u"192.168.1.5"_s, 80}, {u"localhost"_s, 8080}, {u"localhost"_s, 9000}}));
    // An empty Names array falls back to the short id, just as a missing name does in the line
    // form.
    EXPECT_EQ((*found)[1].name, u"bbbbbbbbbbbb"_s);
    EXPECT_EQ((*found)[1].state, State::exited);
    EXPECT_EQ((*found)[1].project, std::nullopt);

    // Podman's own listing is one pretty-printed array with ports as ranges.
    const QString podman = uR"(
      [ {"Id":"cccccccccccccccc","Names":["db"],"Image":"localhost/bb:1","State":"created","Status":"Created",
         "Ports":[{"host_ip":"127.0.0.1","container_port":80,"host_port":18080,"range":1,"protocol":"tcp"},
                  {"host_ip":"","container_port":8000,"host_port":8000,"range":21,"protocol":"tcp"},
                  {"host_ip":"","container_port":53,"host_port":53,"range":1,"protocol":"udp"}]} ]
    )"_s;
    // containers takes this array as well as the line form, so a caller needn't know which tool
    // wrote the text.
    const QList<kit::EngineContainer> listed = kit::ContainerListing::containers(podman);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].state, State::created);
    // A range of 21 from 8000 is capped at eight ports, as in the port text. An empty host_ip
    // means localhost, and 18080 comes last although it was listed first.
    EXPECT_EQ(listed[0].ports, local({8000, 8001, 8002, 8003, 8004, 8005, 8006, 8007, 18080}));

    // An object or broken text gives no value, while "[]" gives an empty list. This lets a caller
    // tell an unusable answer from an engine that has no containers.
    EXPECT_EQ(kit::ContainerListing::containersOfArray("{\"Id\":\"x\"}"), std::nullopt);
    EXPECT_EQ(kit::ContainerListing::containersOfArray("not json"), std::nullopt);
    EXPECT_EQ(kit::ContainerListing::containersOfArray("[]"), QList<kit::EngineContainer>{});
    // containers has no such distinction: an array that can't be parsed gives an empty list.
    EXPECT_TRUE(kit::ContainerListing::containers(u"[broken"_s).isEmpty());
}

} // namespace
