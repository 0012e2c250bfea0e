#include "kit/foundation/UserDefaults.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(UserDefaults, DataStaysDataAcrossInstances)
{
    const QString path = testenv::freshFolder() + u"/app.example.conf"_s;
    {
        auto defaults = kit::UserDefaults::atPath(path);
        defaults.setData(u"blob"_s, QByteArray("{\"a\":1}\0x", 9));
        defaults.setValue(u"text"_s, u"{\"a\":1}"_s);
        defaults.sync();
    }
    const auto defaults = kit::UserDefaults::atPath(path);
    EXPECT_EQ(defaults.data(u"blob"_s), QByteArray("{\"a\":1}\0x", 9));
    EXPECT_EQ(defaults.data(u"text"_s), std::nullopt);
    EXPECT_EQ(defaults.value(u"text"_s).toString(), u"{\"a\":1}"_s);
    EXPECT_EQ(defaults.data(u"missing"_s), std::nullopt);
    EXPECT_FALSE(defaults.value(u"missing"_s).isValid());
}

TEST(UserDefaults, DomainFileLivesInTheConfigFolder)
{
    const kit::UserDefaults defaults(u"app.orlanthe.vavi"_s);
    EXPECT_EQ(defaults.filePath(), qEnvironmentVariable("XDG_CONFIG_HOME") + u"/app.orlanthe.vavi.conf"_s);
}
