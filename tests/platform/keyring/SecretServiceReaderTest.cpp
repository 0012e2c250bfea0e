#include "platform/keyring/SecretServiceReader.h"
#include "tests/support/CaseName.h"
#include "tests/support/PrivateSessionBus.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QProcess>
#include <QUuid>

#include <optional>

using namespace Qt::StringLiterals;
using platform::SecretServiceReader;

namespace {

constexpr std::chrono::milliseconds limit{10000};

// Stores an item as QtKeychain would, under its schema, with `type` and `text` as given.
bool plant(const QString &service, const QString &account, const QString &type, const QByteArray &text)
{
    QProcess store;
    store.start(u"secret-tool"_s, {u"store"_s, u"--label=planted"_s, u"xdg:schema"_s, u"org.qt.keychain"_s,
                                   u"server"_s, service, u"user"_s, account, u"type"_s, type});
    if (!store.waitForStarted(10000))
        return false;
    store.write(text);
    store.closeWriteChannel();
    return store.waitForFinished(30000) && store.exitCode() == 0;
}

void clear(const QString &service, const QString &account)
{
    QProcess::execute(u"secret-tool"_s, {u"clear"_s, u"server"_s, service, u"user"_s, account});
}

// What the unlocked keyring of the test session gives for an item stored in each way.
struct StoredCase {
    const char *name;
    std::optional<QString> type;      // the item's "type"; none plants no item
    QByteArray text;                  // what the item holds
    std::optional<QByteArray> secret; // what the reader gives
};

class SecretServiceReaderDBus : public testing::TestWithParam<StoredCase> {};

TEST_P(SecretServiceReaderDBus, ReadsAnUnlockedItemAsQtKeychainStoredIt)
{
    const StoredCase &c = GetParam();
    const QString service = u"app.orlanthe.vavi.test-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString account = u"history-key"_s;
    if (c.type) {
        ASSERT_TRUE(plant(service, account, *c.type, c.text));
    }
    const SecretServiceReader reader(QDBusConnection::sessionBus());
    const SecretServiceReader::Attributes attributes{{u"server"_s, service}, {u"user"_s, account}};

    const auto matches = reader.search(attributes, QDeadlineTimer(limit));
    ASSERT_TRUE(matches.has_value());
    EXPECT_EQ(matches->unlocked.size(), c.type ? 1 : 0);
    EXPECT_TRUE(matches->locked.isEmpty());
    EXPECT_EQ(reader.readUnlocked(attributes, QDeadlineTimer(limit)), c.secret);
    clear(service, account);
}

INSTANTIATE_TEST_SUITE_P(
    Items, SecretServiceReaderDBus,
    testing::Values(StoredCase{"Base64", u"base64"_s, "AAEC/w==", QByteArray("\x00\x01\x02\xff", 4)},
                    StoredCase{"PlainText", u"plaintext"_s, "plain words", QByteArray("plain words")},
                    // Not what QtKeychain writes under "base64": no key rather than a wrong one.
                    StoredCase{"NotBase64", u"base64"_s, "not base64!", std::nullopt},
                    StoredCase{"NothingStored", std::nullopt, {}, std::nullopt}),
    testenv::caseName);

// A bus without a Secret Service and no bus at all are failures of their own: the key store tells
// another keyring's answer from no keyring by them.
TEST(SecretServiceReaderNoServiceDBus, TellsAnEmptyBusFromNoBus)
{
    PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    const struct {
        QString address;
        SecretServiceReader::Failure failure;
    } rows[] = {
        {bus.address(), SecretServiceReader::Failure::noService},
        {u"unix:path=/nonexistent/bus"_s, SecretServiceReader::Failure::noBus},
    };
    for (const auto &row : rows) {
        const QString name = u"secret-reader-"_s + row.address;
        {
            const SecretServiceReader reader(QDBusConnection::connectToBus(row.address, name));
            const SecretServiceReader::Attributes attributes{{u"server"_s, u"any"_s}};
            const auto matches = reader.search(attributes, QDeadlineTimer(limit));
            ASSERT_FALSE(matches.has_value()) << row.address.toStdString();
            EXPECT_EQ(matches.error(), row.failure) << row.address.toStdString();
            EXPECT_EQ(reader.readUnlocked(attributes, QDeadlineTimer(limit)), std::nullopt);
        }
        QDBusConnection::disconnectFromBus(name);
    }
}

} // namespace
