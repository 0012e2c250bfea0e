/*
 * Checks the values a container list is built from: the shortened image name, the state read from
 * a status text, the up and startable groups, the list order, the port addresses and the action
 * texts. The image and status rules run from tables, one test per row. The remaining tests build
 * containers in memory and compare results directly, so no container engine has to run.
 */
#include "kit/widgets/dev/ContainerEngine.h"
#include "kit/widgets/dev/EngineContainer.h"
#include "kit/widgets/dev/EngineContainerAction.h"

#include "tests/support/CaseName.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Qt::StringLiterals;

namespace {

using State = kit::EngineContainer::State;

// Every container gets the same id, so in the sorting tests only the name and state can tell two
// of them apart.
kit::EngineContainer named(const QString &name, State state = State::running)
{
    return kit::EngineContainer{.id = u"abc"_s, .name = name, .state = state};
}

struct ImageCase {
    const char *name;
    QString image;
    QString shortImage;
};

class EngineContainerImage : public testing::TestWithParam<ImageCase> {};

TEST_P(EngineContainerImage, ShortensForDisplay)
{
    EXPECT_EQ(kit::EngineContainer{.image = GetParam().image}.shortImage(), GetParam().shortImage);
}

// The part after the last slash is kept, so the colon in localhost:5000/app belongs to the
// registry port and is not taken for a tag. A tag of 12 characters (7.2.4-alpine) stays and one of
// 17 (7.2.4-alpine3.19x) is dropped, as are a digest and the exact tag "latest"; "Latest" stays. A
// bare sha256 id is cut to its first 12 digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, EngineContainerImage,
    testing::Values(ImageCase{"namespaced", u"team/api:1.4.2"_s, u"api:1.4.2"_s},
                    ImageCase{"latest", u"nginx:latest"_s, u"nginx"_s}, ImageCase{"bare", u"nginx"_s, u"nginx"_s},
                    ImageCase{"digest", u"postgres@sha256:0123456789abcdef"_s, u"postgres"_s},
                    ImageCase{"idOnly", u"sha256:0123456789abcdef0123"_s, u"0123456789ab"_s},
                    ImageCase{"longTag", u"redis:7.2.4-alpine3.19x"_s, u"redis"_s},
                    ImageCase{"shortTag", u"redis:7.2.4-alpine"_s, u"redis:7.2.4-alpine"_s},
                    ImageCase{"registryPort", u"localhost:5000/app"_s, u"app"_s},
                    ImageCase{"latestIsCaseSensitive", u"library/nginx:Latest"_s, u"nginx:Latest"_s},
                    ImageCase{"empty", u""_s, u""_s}),
    testenv::caseName);

struct StatusCase {
    const char *name;
    QString status;
    State state;
    bool needsAttention; // with that state
};

class EngineContainerStatus : public testing::TestWithParam<StatusCase> {};

TEST_P(EngineContainerStatus, NamesTheStateAndWhetherItNeedsAttention)
{
    const StatusCase &c = GetParam();
    // The state is parsed from the text first, then the expected state is put into the container,
    // so a parsing failure does not also upset the attention check below.
    EXPECT_EQ(kit::EngineContainer::stateFromStatus(c.status), c.state);
    const kit::EngineContainer container{.state = c.state, .status = c.status};
    EXPECT_EQ(container.needsAttention(), c.needsAttention);
}

// The leading word is matched with its case, so "up 2 hours" is unknown, while "(UnHealthy)" and
// "(Paused)" count in any case. An unhealthy mark calls for attention on a running container but
// not on an exited one.
INSTANTIATE_TEST_SUITE_P(
    Cases, EngineContainerStatus,
    testing::Values(StatusCase{"up", u"Up 3 hours (healthy)"_s, State::running, false},
                    StatusCase{"unhealthy", u"Up 3 hours (UnHealthy)"_s, State::running, true},
                    StatusCase{"paused", u"Up 2 hours (Paused)"_s, State::paused, true},
                    StatusCase{"restarting", u"Restarting (1) 5 seconds ago"_s, State::restarting, true},
                    StatusCase{"exitedUnhealthy", u"Exited (1) 2 hours ago (unhealthy)"_s, State::exited, false},
                    StatusCase{"created", u"Created"_s, State::created, false},
                    StatusCase{"dead", u"Dead"_s, State::dead, false},
                    StatusCase{"removal", u"Removal In Progress"_s, State::removing, false},
                    StatusCase{"lowerCase", u"up 2 hours"_s, State::unknown, false},
                    StatusCase{"empty", u""_s, State::unknown, false}),
    testenv::caseName);

TEST(EngineContainer, StateGroups)
{
    const auto isUp = [](State state) { return kit::EngineContainer{.state = state}.isUp(); };
    const auto canStart = [](State state) { return kit::EngineContainer{.state = state}.canStart(); };
    // Walks all enumerators, so a newly added state is expected in neither group until it is
    // listed here. Dead and removing containers are neither up nor startable.
    for (const State state : kit::allCases<State>()) {
        EXPECT_EQ(isUp(state), state == State::running || state == State::restarting || state == State::paused);
        EXPECT_EQ(canStart(state), state == State::created || state == State::exited);
    }
    // Names are matched with their case: "Running" finds nothing although the state exists.
    EXPECT_EQ(kit::enumFromName<State>(u"Running"), std::nullopt);
    EXPECT_EQ(kit::enumFromName<State>(u"removing"), State::removing);
}

TEST(EngineContainer, ListsUpThenCreatedThenTheRestByNaturalName)
{
    // Up containers come first whatever their exact state: Api, web-9, web-9, web-10. The created
    // b follows, then the unknown a and the exited zz. Nine sorts before ten because digits
    // compare as numbers.
    const QList<kit::EngineContainer> listed = kit::ContainerEngine::sorted(
        {named(u"web-10"_s), named(u"zz"_s, State::exited), named(u"b"_s, State::created), named(u"web-9"_s),
         named(u"Api"_s, State::paused), named(u"a"_s, State::unknown), named(u"web-9"_s, State::restarting)});
    QStringList names;
    for (const kit::EngineContainer &container : listed)
        names.append(container.name);
    EXPECT_EQ(names, (QStringList{u"Api"_s, u"web-9"_s, u"web-9"_s, u"web-10"_s, u"b"_s, u"a"_s, u"zz"_s}));
    // The running web-9 was passed in before the restarting one, so a sort that is not stable
    // could swap them.
    EXPECT_EQ(listed[1].state, State::running) << "equal names keep their order";

    kit::EngineContainer one = named(u"x"_s);
    one.ports = {{u"localhost"_s, 80}, {u"localhost"_s, 81}};
    kit::EngineContainer other = one;
    // The same two ports in another order make the containers unequal, so equality compares the
    // list in sequence and not as a set.
    std::swap(other.ports[0], other.ports[1]);
    EXPECT_NE(one, other);
}

// Under LANG=C.UTF-8, as on minimal systems and in containers, names still sort by their
// numbers and without regard to case. The order is made per thread, so a fresh thread sorts.
TEST(EngineContainer, NaturalNameOrderInTheCLocale)
{
    // Set before the thread starts, because the new thread makes its order from the default locale
    // it finds.
    const testenv::DefaultLocale c(QLocale::c());
    QStringList names;
    std::thread sorter([&names] {
        for (const kit::EngineContainer &container :
             kit::ContainerEngine::sorted({named(u"Beta10"_s), named(u"beta9"_s), named(u"alpha"_s)}))
            names.append(container.name);
    });
    // The thread writes to names by reference, so the list may be read only after the join.
    sorter.join();
    EXPECT_EQ(names, (QStringList{u"alpha"_s, u"beta9"_s, u"Beta10"_s}));
}

// Port 8443 yields https and port 80 http, and the port stays in the URL even where it is the
// scheme's default. A host with a space makes no valid URL, so the result is empty and must be
// checked before use.
TEST(EngineContainer, PortsOpenOnTheWeb)
{
    const std::optional<QUrl> secure = kit::ContainerPortMapping{u"localhost"_s, 8443}.webURL();
    ASSERT_TRUE(secure);
    EXPECT_EQ(secure->toString(), u"https://localhost:8443"_s);
    EXPECT_EQ(kit::ContainerPortMapping({u"localhost"_s, 80}).webURL()->toString(), u"http://localhost:80"_s);
    EXPECT_EQ(kit::ContainerPortMapping({u"192.168.1.5"_s, 443}).address(), u"192.168.1.5:443"_s);
    EXPECT_EQ(kit::ContainerPortMapping({u"bad host"_s, 80}).webURL(), std::nullopt);
}

// Action names are matched with their case, like the state names: "restart" is found, "Stop" is
// not, though "Stop" is the title shown for it.
TEST(EngineContainer, ActionTexts)
{
    using Action = kit::EngineContainerAction;
    EXPECT_EQ(kit::enumFromName<Action>(u"restart"), Action::restart);
    EXPECT_EQ(kit::enumFromName<Action>(u"Stop"), std::nullopt);
    EXPECT_EQ(kit::enumTitle(Action::stop), u"Stop"_s);
    EXPECT_EQ(kit::engineContainerActionProgress(Action::start), u"Starting\u2026"_s);
    EXPECT_EQ(kit::engineContainerActionSymbol(Action::restart), u"arrow.clockwise"_s);
}

} // namespace
