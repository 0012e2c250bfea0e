/*
 * Checks the plain values and texts behind the network widgets: the choice of medium, the
 * connection's title and symbol, the wording of speeds and the top of the speed graph. They are
 * pure functions of their arguments, so the tests are tables of input and expected result. The
 * locale is passed in, which keeps the expected separators independent of the machine.
 */
#include "kit/widgets/monitors/NetworkConnection.h"
#include "kit/widgets/monitors/NetworkSpeedText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

using kit::NetworkConnection;
using Medium = NetworkConnection::Medium;

} // namespace

TEST(NetworkConnection, PrefersWiFiThenWiredThenCellular)
{
    struct Case {
        QList<Medium> used;
        QList<Medium> available;
        Medium expected;
    };
    // What is in use outweighs what is merely available: cellular in use beats Wi-Fi on offer. The
    // order of preference, not the order in the list, decides within either group, and other is
    // the answer when nothing is known.
    const Case cases[] = {
        {{Medium::wired, Medium::wifi}, {}, Medium::wifi},
        {{Medium::cellular}, {Medium::wifi}, Medium::cellular},
        {{}, {Medium::other, Medium::cellular, Medium::wired}, Medium::wired},
        {{}, {Medium::other}, Medium::other},
        {{}, {}, Medium::other},
    };
    for (const Case &c : cases) {
        const auto uses = [&c](Medium medium) { return c.used.contains(medium); };
        EXPECT_EQ(NetworkConnection::preferred(uses, c.available), c.expected);
    }
}

TEST(NetworkConnection, TitlesAndSymbols)
{
    struct Case {
        NetworkConnection connection;
        QString title;
        QString symbol;
    };
    // The third argument turns Wi-Fi into a hotspot but leaves Ethernet as it is, and being
    // offline overrides everything else.
    const Case cases[] = {
        {NetworkConnection::make(false, Medium::wifi, true, true), u"Offline"_s, u"wifi.slash"_s},
        {NetworkConnection::make(true, Medium::wifi, true, false), u"Personal Hotspot"_s, u"personalhotspot"_s},
        {NetworkConnection::make(true, Medium::wifi, false, false), u"Wi-Fi"_s, u"wifi"_s},
        {NetworkConnection::make(true, Medium::wired, true, false), u"Ethernet"_s, u"cable.connector.horizontal"_s},
        {NetworkConnection::make(true, Medium::cellular, false, false), u"Cellular"_s, u"antenna.radiowaves.left.and.right"_s},
        {NetworkConnection::make(true, Medium::other, false, false), u"Online"_s, u"network"_s},
        {NetworkConnection::make(true, Medium::none, false, false), u"Online"_s, u"network"_s},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.connection.title(), c.title);
        EXPECT_EQ(c.connection.symbolName(), c.symbol);
    }
    // make() itself drops the medium when offline, so offline connections compare equal whatever
    // they were made from.
    EXPECT_EQ(NetworkConnection::make(false, Medium::wifi, true, false).medium, Medium::none);
    EXPECT_EQ(NetworkConnection::offline(), NetworkConnection::make(false, Medium::none, false, false));
}

TEST(NetworkSpeedText, ValuesAndUnits)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Units step by 1,000, and the unit is chosen after rounding: 999,500 would round to 1000 KB
    // and so becomes 1.0 MB. 99,950 is 99.95 KB, which rounds to 100 and loses its decimal. Beyond
    // GB there is no larger unit, and negative, infinite or NaN rates read as 0.
    const std::pair<double, QString> cases[] = {
        {0, u"0 KB/s"_s},
        {40, u"0 KB/s"_s},
        {1'234, u"1.2 KB/s"_s},
        {99'950, u"100 KB/s"_s},
        {999'500, u"1.0 MB/s"_s},
        {1'500'000'000, u"1.5 GB/s"_s},
        {5e15, u"5,000,000 GB/s"_s},
        {-3, u"0 KB/s"_s},
        {std::numeric_limits<double>::infinity(), u"0 KB/s"_s},
        {std::nan(""), u"0 KB/s"_s},
    };
    for (const auto &[rate, text] : cases)
        EXPECT_EQ(kit::NetworkSpeedText::text(rate, english), text) << rate;
    EXPECT_EQ(kit::NetworkSpeedText::parts(1'234, QLocale(QLocale::German, QLocale::Germany)).first, u"1,2"_s);
    EXPECT_EQ(kit::NetworkSpeedText::sizingText(), u"000"_s);
}

TEST(NetworkGraphScale, TopOfTheGraph)
{
    using kit::NetworkGraphScale::top;
    const double nan = std::nan("");
    // With no readings the top is 20,000, which is also the least it can be. Higher readings set
    // it exactly, as 25,000 does, while missing, NaN and infinite ones are passed over.
    EXPECT_EQ(top({}), 20000);
    EXPECT_EQ(top({{std::nullopt, std::nullopt}, {}}), 20000);
    EXPECT_EQ(top({{1000.0, std::nullopt}, {50'000.0}}), 50000);
    EXPECT_EQ(top({{nan, std::numeric_limits<double>::infinity(), 25'000.0}}), 25000);
}
