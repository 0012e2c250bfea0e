#include "core/models/library/VaviLibraryViewModel.h"
#include "tests/app/settings/pages/SettingsPageRig.h"
#include "tests/support/CaseName.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QSGRendererInterface>

using settingstest::SettingsPageRig;
using namespace Qt::StringLiterals;

namespace {

// Every page of the settings window as a user sees it at the window's default font: how many
// pop-ups and whether it has rows, so a page that lost them fails rather than passes empty.
struct SeenPage {
    const char *name;
    int popUps;
    bool rows = true;
};

// Every item below `root` in the item tree, the delegates of repeaters too.
QList<QQuickItem *> everyItemBelow(QQuickItem *root)
{
    QList<QQuickItem *> found;
    QList<QQuickItem *> queue = root->childItems();
    while (!queue.isEmpty()) {
        QQuickItem *next = queue.takeFirst();
        found.append(next);
        queue.append(next->childItems());
    }
    return found;
}

class SettingsPagesSeen : public testing::TestWithParam<SeenPage> {
protected:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    SettingsPagesSeen() { rig.library = &library; }

    // The page shown, laid out; its items.
    QList<QQuickItem *> shownPage()
    {
        QQuickItem *page = rig.show(QString::fromLatin1(GetParam().name));
        if (!page)
            return {};
        testenv::ViewSnippets::polish(rig.view.get());
        return everyItemBelow(page);
    }

    SettingsPageRig rig;
    vavi::VaviLibraryViewModel library{*rig.rig.engine, rig.rig.clock, vavi::Calendar{}, QLocale::c()};
};

TEST_P(SettingsPagesSeen, EveryPopUpShowsEachOfItsEntriesWhole)
{
    int popUps = 0;
    for (QQuickItem *item : shownPage()) {
        if (!item->inherits("QQuickComboBox"))
            continue;
        ++popUps;
        auto *content = item->property("contentItem").value<QQuickItem *>();
        ASSERT_TRUE(content);
        // The room the shown value has: the field between its paddings, left of the indicator.
        const double room =
            content->width() - content->property("leftPadding").toReal() - content->property("rightPadding").toReal();
        const QFontMetricsF metrics(content->property("font").value<QFont>());
        const QStringList entries = item->property("model").toStringList();
        ASSERT_FALSE(entries.isEmpty()) << item->objectName().toStdString();
        for (const QString &entry : entries) {
            EXPECT_LE(metrics.horizontalAdvance(entry), room)
                << item->objectName().toStdString() << ": \"" << entry.toStdString() << "\"";
        }
        if (auto *indicator = item->property("indicator").value<QQuickItem *>()) {
            EXPECT_LE(content->x() + content->width(), indicator->x()) << item->objectName().toStdString();
        }
    }
    EXPECT_EQ(popUps, GetParam().popUps);
}

TEST_P(SettingsPagesSeen, EveryRowPutsItsControlAtItsRightEdge)
{
    int rows = 0;
    for (QQuickItem *item : shownPage()) {
        // A row's control sits in its "trailing" holder, inside the row's line.
        if (item->objectName() != u"trailing"_s || !item->isVisible() || item->width() <= 0)
            continue;
        QQuickItem *row = item->parentItem() ? item->parentItem()->parentItem() : nullptr;
        ASSERT_TRUE(row);
        ++rows;
        QQuickItem *titleText = testenv::ViewSnippets::item(row, u"title"_s);
        const QString title = titleText ? titleText->property("text").toString() : row->objectName();
        EXPECT_NEAR(item->mapToItem(row, QPointF(item->width(), 0)).x(), row->width(), 0.5) << title.toStdString();
    }
    EXPECT_EQ(rows > 0, GetParam().rows);
}

TEST_P(SettingsPagesSeen, NoTextNamesWhatIsNotThereOnLinux)
{
    // What the other platform has and this desktop has not, and what the application does not do.
    static const QRegularExpression untrue(
        uR"(\bMac\b|macOS|Touch ID|Accessibility|Finder|Spotlight|\bDock\b|System Settings|goes online only for updates)"_s);
    for (const bool typingAllowed : {true, false}) {
        rig.typingAllowed = typingAllowed;
        QStringList texts;
        for (QQuickItem *item : shownPage()) {
            if (!item->isVisible())
                continue;
            for (const char *property : {"text", "title", "displayText"}) {
                const QVariant value = item->property(property);
                if (value.typeId() == QMetaType::QString)
                    texts.append(value.toString());
            }
            if (item->inherits("QQuickComboBox"))
                texts += item->property("model").toStringList();
        }
        EXPECT_GT(texts.size(), 3);
        for (const QString &text : texts) {
            EXPECT_FALSE(untrue.match(text).hasMatch()) << "\"" << text.toStdString() << "\"";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, SettingsPagesSeen,
                         testing::Values(SeenPage{"general", 1}, SeenPage{"panel", 4}, SeenPage{"capture", 2},
                                         SeenPage{"privacy", 1}, SeenPage{"history", 2}, SeenPage{"pinboards", 0, false},
                                         SeenPage{"shortcuts", 1}, SeenPage{"about", 0}),
                         testenv::caseName);

} // namespace
