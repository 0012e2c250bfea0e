#include "core/records/settings/VaviSettingsStore.h"
#include "tests/app/shell/SessionApplication.h"
#include "tests/support/PasteTarget.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace sessiontest;

// The whole road of one paste through the running application: another application in front,
// the panel shortcut, a search typed into the panel, Return, and the copy lands in that
// application, which has the front again afterwards.
namespace {

class PanelPasteRoadSession : public ApplicationTest {
protected:
    // Starts the target and the application, waits until the application keeps copies, copies
    // three texts in another program, each once the one before is kept, so each is seen on its
    // own, and puts the target in front.
    void startBehindTarget()
    {
        ASSERT_TRUE(target.start());
        ASSERT_NO_FATAL_FAILURE(startAndSettle());
        for (const QString &text : {u"alpha"_s, u"beta invoice"_s, u"gamma"_s}) {
            copyWithXclip(text);
            ASSERT_TRUE(savedFirst(text, std::chrono::seconds(20))) << text.toStdString();
        }
        ASSERT_TRUE(target.activate());
        target.output();
    }

    // The panel shortcut ⌃⌘V (Super+Ctrl+V on this keyboard) over the target; the panel's
    // window once it has the front (the first show builds the views, which takes a while on a
    // busy machine).
    std::optional<quint32> openPanel()
    {
        if (!keys({u"key"_s, u"super+ctrl+v"_s}) ||
            !QTest::qWaitFor([&] { return activePid() == application.processId(); }, 20000))
            return std::nullopt;
        // The cards fade in and the field takes the focus.
        QTest::qWait(600);
        return activeWindow();
    }

    // Types the search and presses Return; the lines the target printed by then.
    QStringList searchAndPaste()
    {
        if (!keys({u"type"_s, u"--delay"_s, u"40"_s, u"invoice"_s}))
            return {};
        QTest::qWait(600);
        if (!keys({u"key"_s, u"Return"_s}) || !target.waitForLine(u"paste "_s, std::chrono::milliseconds(5000)))
            return {};
        return target.output(std::chrono::milliseconds(800));
    }

    PasteTarget target;
};

TEST_F(PanelPasteRoadSession, ShortcutTypeReturnPastesIntoTheApplicationInFront)
{
    ASSERT_NO_FATAL_FAILURE(startBehindTarget());
    const std::optional<quint32> panel = openPanel();
    ASSERT_TRUE(panel);
    const QStringList lines = searchAndPaste();
    EXPECT_EQ(lines.filter(u"paste "_s), QStringList{u"paste beta invoice"_s});
    // The chord came with Control alone (state 0x4), whatever was held for the shortcut.
    const QStringList chord = lines.filter(QRegularExpression(u"^key 76 "_s));
    ASSERT_EQ(chord.size(), 1) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(chord.constFirst().startsWith(u"key 76 4 "_s)) << chord.constFirst().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isMapped(*panel); }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return activeWindow() == target.window(); }, 3000));

    // Escape on a fresh panel gives the front back.
    ASSERT_TRUE(openPanel());
    ASSERT_TRUE(keys({u"key"_s, u"Escape"_s}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return activeWindow() == target.window(); }, 3000));
    // Still the one paste of before.
    EXPECT_EQ(target.output().filter(u"paste "_s), QStringList{u"paste beta invoice"_s});
}

TEST_F(PanelPasteRoadSession, APanelThatStaysOpenTakesTheFrontBackAfterThePaste)
{
    {
        // Written out when the store goes, before the application reads it.
        vavi::VaviSettingsStore store = vavi::VaviSettingsStore::standard();
        vavi::VaviSettings settings = store.load();
        settings.closesAfterPasting = false;
        store.save(settings);
    }
    ASSERT_NO_FATAL_FAILURE(startBehindTarget());
    const std::optional<quint32> panel = openPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(searchAndPaste().filter(u"paste "_s), QStringList{u"paste beta invoice"_s});
    // The paste settles 0.42 s after it; the panel, still open, then has the front again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return activeWindow() == panel; }, 3000));
    EXPECT_TRUE(isMapped(*panel));
}

} // namespace
