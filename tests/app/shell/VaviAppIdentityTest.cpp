/*
 * Checks how the application's identity is derived from its bundle information and an optional
 * test tag. A valid tag flows into the storage folder, the shared namespace and the bus name, so a
 * tagged build keeps apart from the plain one; an invalid tag counts as none. The login item tests
 * write autostart entries to a fresh folder and check when such a file means that the application
 * starts at login.
 */
#include "app/shell/VaviAppIdentity.h"

#include "tests/support/CaseName.h"
#include "tests/support/TestEnvironment.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

using app::VaviAppIdentity;
using namespace Qt::StringLiterals;

namespace {

// One tag as given and the result wanted from validTestTag; an empty optional means no tag on
// either side.
struct TagCase {
    std::optional<QString> given;
    std::optional<QString> kept;
};

// GoogleTest finds this by argument lookup and uses it to show a readable tag when a case fails.
void PrintTo(const TagCase &row, std::ostream *out)
{
    *out << (row.given ? "\"" + row.given->toStdString() + "\"" : std::string("absent"));
}

class TestTagTest : public testing::TestWithParam<TagCase> {};

TEST_P(TestTagTest, OnlyPlainNamesCount)
{
    EXPECT_EQ(VaviAppIdentity::validTestTag(GetParam().given), GetParam().kept);
}

// An accepted tag must come back unchanged.
TagCase kept(const QString &tag)
{
    return {tag, tag};
}
// A refused tag must vanish altogether rather than come back repaired.
TagCase dropped(std::optional<QString> tag)
{
    return {std::move(tag), std::nullopt};
}

// Letters, digits, dot, hyphen and underscore pass, up to 64 characters: 64 are kept and 65
// dropped. Since the tag becomes part of a folder name, separators are refused, and so are "." and
// "..", which name directories, while "..." is an ordinary name.
INSTANTIATE_TEST_SUITE_P(Tags, TestTagTest,
                         testing::Values(kept(u"qa"_s), kept(u"a.b-c_9"_s), kept(QString(64, u'x')), kept(u"..."_s),
                                         dropped(std::nullopt), dropped(u""_s), dropped(u"."_s), dropped(u".."_s),
                                         dropped(u"../x"_s), dropped(u"a/b"_s), dropped(u"qa "_s),
                                         dropped(u"ä"_s), dropped(QString(65, u'x')), dropped(u"a\nb"_s)), testenv::caseName);

TEST(VaviAppIdentityTest, NamesFollowTheTag)
{
    const VaviAppIdentity plain = VaviAppIdentity::from({});
    EXPECT_EQ(plain.identifier, u"app.orlanthe.vavi"_s);
    EXPECT_EQ(plain.keychainService(), u"app.orlanthe.vavi.history"_s);
    EXPECT_EQ(plain.sharedNamespace(), std::nullopt);
    EXPECT_EQ(plain.busName(), u"app.orlanthe.vavi"_s);
    // Asked of Qt at run time, so the expected folder follows the environment the test runs in.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    EXPECT_EQ(plain.storageFolder(), data + u"/Pellmar Clipboard"_s);

    // A tag that is not text reads as none; a bad one is dropped.
    EXPECT_EQ(VaviAppIdentity::from(kit::BundleInfo::fromJson(R"({"PellmarTestTag": 7})")).testTag, std::nullopt);
    EXPECT_EQ(VaviAppIdentity::from(kit::BundleInfo::fromJson(R"({"PellmarTestTag": "../x"})")).testTag, std::nullopt);

    const VaviAppIdentity tagged =
        VaviAppIdentity::from(kit::BundleInfo::fromJson(R"({"CFBundleIdentifier": "app.orlanthe.vavi", "PellmarTestTag": "qa"})"));
    EXPECT_EQ(tagged.storageFolder(), data + u"/Pellmar Clipboard (test-qa)"_s);
    EXPECT_EQ(tagged.sharedNamespace(), u"test-qa"_s);
    EXPECT_EQ(tagged.busName(), u"app.orlanthe.vavi.test_qa"_s);
}

TEST(VaviAppIdentityTest, BusNamesStayValidAndApart)
{
    // Both characters are escaped by their hex codes, "." as _2E and "_" as _5F. If underscores
    // were left alone, the tag a_2E1 would get the same bus name as a.1.
    VaviAppIdentity dotted;
    dotted.testTag = u"a.1"_s;
    VaviAppIdentity underscored;
    underscored.testTag = u"a_1"_s;
    EXPECT_EQ(dotted.busName(), u"app.orlanthe.vavi.test_a_2E1"_s);
    EXPECT_EQ(underscored.busName(), u"app.orlanthe.vavi.test_a_5F1"_s);
}

// An empty entry means that no file is written, which differs from a file without a Hidden key.
struct LoginCase {
    const char *name;
    std::optional<QByteArray> entry;
    kit::LoginItem expected;
};

class LoginItemTest : public testing::TestWithParam<LoginCase> {};

TEST_P(LoginItemTest, AnEntryNotHidden)
{
    const QString path = testenv::freshFolder(u"autostart"_s) + u"/app.orlanthe.vavi.desktop"_s;
    if (GetParam().entry) {
        ASSERT_TRUE(testenv::writeFile(path, *GetParam().entry));
    }
    EXPECT_EQ(VaviAppIdentity::loginItem(path), GetParam().expected);
}

// An existing entry counts as enabled unless Hidden is true in the [Desktop Entry] group itself.
// Spaces around the equals sign are allowed, and a Hidden key in an action's group has no say.
INSTANTIATE_TEST_SUITE_P(
    Entries, LoginItemTest,
    testing::Values(LoginCase{"Missing", std::nullopt, kit::LoginItem::disabled},
                    LoginCase{"Plain", "[Desktop Entry]\nType=Application\nExec=pellmar-clipboard\n", kit::LoginItem::enabled},
                    LoginCase{"Hidden", "[Desktop Entry]\nExec=x\nHidden=true\n", kit::LoginItem::disabled},
                    LoginCase{"HiddenSpaced", "[Desktop Entry]\nHidden = true\n", kit::LoginItem::disabled},
                    LoginCase{"HiddenFalse", "[Desktop Entry]\nHidden=false\n", kit::LoginItem::enabled},
                    LoginCase{"HiddenInAction", "[Desktop Entry]\nExec=x\n[Desktop Action a]\nHidden=true\n",
                              kit::LoginItem::enabled}), testenv::caseName);

TEST(VaviAppIdentityTest, LoginItemLivesInAutostart)
{
    // Only the end is compared, because the configuration folder before it depends on the user's
    // environment.
    EXPECT_TRUE(VaviAppIdentity::loginItemPath().endsWith(u"/autostart/app.orlanthe.vavi.desktop"_s));
}

} // namespace
