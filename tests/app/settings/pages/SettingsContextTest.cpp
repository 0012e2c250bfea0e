/*
 * Checks SettingsContext, the object through which the settings pages reach the services around
 * them. ContextRig builds one over fakes and two lambdas that read or count in the rig's own
 * fields. Some values are fixed when it is built, while calls go to their service at the time they
 * are made, so a test can change a fake and see the next answer follow.
 */
#include "app/settings/pages/SettingsContext.h"

#include "platform/fake/FakeLoginItem.h"
#include "platform/fake/FakeWorkspace.h"

#include <gtest/gtest.h>

using app::SettingsContext;
using namespace Qt::StringLiterals;

namespace {

struct ContextRig {
    explicit ContextRig(QString version = u"2.1"_s)
        : context(SettingsContext::Services{
              .library = &library,
              .version = std::move(version),
              .updater = nullptr,
              .loginItem = loginItem,
              .workspace = workspace,
              .accessibilityOn = [this] { return trusted; },
              .showWelcome = [this] { ++welcomes; },
          })
    {
    }

    QObject library;
    platform::FakeLoginItem loginItem;
    platform::FakeWorkspace workspace;
    bool trusted = false;
    int welcomes = 0;
    // Declared last, so it is built after the members its services refer to and destroyed before
    // them.
    SettingsContext context;
};

TEST(SettingsContextTest, ValuesAreThoseItWasBuiltWith)
{
    ContextRig rig;
    EXPECT_EQ(rig.context.library(), &rig.library);
    EXPECT_EQ(rig.context.version(), u"2.1"_s);
    EXPECT_FALSE(rig.context.isTestBuild());
    EXPECT_EQ(rig.context.updater(), nullptr);
    // An empty version is replaced by 0, so a page has something to show.
    EXPECT_EQ(ContextRig(QString()).context.version(), u"0"_s);
}

TEST(SettingsContextTest, CallsAskTheirServiceEachTime)
{
    ContextRig rig;
    EXPECT_FALSE(rig.context.accessibilityOn());
    rig.trusted = true;
    EXPECT_TRUE(rig.context.accessibilityOn());

    rig.context.setOpensAtLogin(true);
    EXPECT_TRUE(rig.context.opensAtLogin());
    rig.loginItem.refuses = true;
    rig.context.setOpensAtLogin(false);
    // A refused change is not reported as done.
    EXPECT_TRUE(rig.context.opensAtLogin());
    // The fake counts requests, not successes: turning it on is one and the refused turning off is
    // the second.
    EXPECT_EQ(rig.loginItem.changes, 2);

    rig.context.showWelcome();
    rig.context.openAccessibility();
    EXPECT_EQ(rig.welcomes, 1);
}

TEST(SettingsContextTest, OpensWebAndMailAddressesOnly)
{
    ContextRig rig;
    const QString addresses[] = {u"https://orlanthe.app/help"_s, u"HTTP://example.org"_s, u"mailto:help@orlanthe.app"_s,
                                 u"file:///etc/passwd"_s,        u"javascript:alert(1)"_s, u"ftp://example.org"_s,
                                 u"/tmp/x"_s,                    QString()};
    for (const QString &address : addresses)
        rig.context.open(QUrl(address));
    EXPECT_EQ(rig.workspace.opened, (QList<QUrl>{QUrl(u"https://orlanthe.app/help"_s), QUrl(u"HTTP://example.org"_s),
                                                 QUrl(u"mailto:help@orlanthe.app"_s)}));
}

} // namespace
