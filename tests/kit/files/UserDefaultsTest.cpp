/*
 * Checks that stored settings keep their type and stay readable by their owner alone. Values are
 * written through one UserDefaults and read through a second one on the same path, so the checks
 * see what reached the file and not what the writer held in memory.
 */
#include "kit/files/UserDefaults.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

TEST(UserDefaults, DataStaysDataAcrossInstances)
{
    const QString path = testenv::freshFolder() + u"/app.example.conf"_s;
    {
        auto defaults = kit::UserDefaults::atPath(path);
        // The explicit length keeps the NUL and the x behind it: seven characters of JSON plus two
        // make 9.
        defaults.setData(u"blob"_s, QByteArray("{\"a\":1}\0x", 9));
        defaults.setValue(u"text"_s, u"{\"a\":1}"_s);
        defaults.sync();
    }
    const auto defaults = kit::UserDefaults::atPath(path);
    EXPECT_EQ(defaults.data(u"blob"_s), QByteArray("{\"a\":1}\0x", 9));
    // The same characters stored as text are not handed out as data, so the two kinds stay
    // distinguishable in the file.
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

// Settings may name what the user copies from; nobody else may read them, whatever the umask, and
// however the file gets written (an explicit sync or the write when the defaults go away).
TEST(UserDefaults, SettingsFilesArePrivate)
{
    // Under this umask a plainly created file would get 0644 and a folder 0755, so the private
    // modes below must come from the code under test.
    const mode_t old = ::umask(022);
    const QString folder = testenv::freshFolder(u"defaults-mode"_s);
    struct Case {
        const char *name;
        QString path;
        bool explicitSync;
        bool existingOpenFile;
    };
    const Case cases[] = {
        {"synced, in a new folder", folder + u"/new/a.conf"_s, true, false},
        {"written when dropped", folder + u"/b.conf"_s, false, false},
        {"a readable file of an earlier version", folder + u"/c.conf"_s, true, true},
    };
    for (const Case &c : cases) {
        if (c.existingOpenFile) {
            QFile earlier(c.path);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("[General]\nkept=1\n");
            earlier.close();
            ::chmod(QFile::encodeName(c.path).constData(), 0644);
        }
        {
            // The inner scope ends before the mode is checked, because without an explicit sync
            // the file is written when the defaults are destroyed.
            auto defaults = kit::UserDefaults::atPath(c.path);
            defaults.setValue(u"key"_s, 42);
            if (c.explicitSync)
                defaults.sync();
        }
        EXPECT_EQ(testenv::fileMode(c.path), 0600) << c.name;
        const auto reread = kit::UserDefaults::atPath(c.path);
        EXPECT_EQ(reread.value(u"key"_s).toInt(), 42) << c.name;
        if (c.existingOpenFile) {
            // Tightening the mode must not cost the old content: a key under [General] is read
            // back by its bare name.
            EXPECT_EQ(reread.value(u"kept"_s).toInt(), 1) << c.name;
        }
    }
    EXPECT_EQ(testenv::fileMode(folder + u"/new"_s), 0700);
    ::umask(old);
}
