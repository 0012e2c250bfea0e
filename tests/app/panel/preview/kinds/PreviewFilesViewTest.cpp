/*
 * Shows the files preview over real FileFacts objects whose file lookups are replaced by lambdas,
 * and checks the rows, the count line and the descriptions. Names and folders come from the paths
 * and are there at once. A description needs a lookup, which runs on another thread and fills its
 * row in later. One test holds the lookups at a gate to see the rows before that.
 */
#include "app/common/preview/kinds/FileFacts.h"

#include "tests/app/common/pictures/PicturesRig.h"
#include "tests/app/panel/PreviewViewTestSupport.h"
#include "tests/support/CaseName.h"

#include <QQuickTextDocument>
#include <QTest>

#include <condition_variable>
#include <mutex>

using namespace Qt::StringLiterals;
using app::FileFacts;

namespace {

vavi::VaviItem filesCopy(const QStringList &paths)
{
    vavi::VaviItem item;
    item.kind = vavi::VaviKind::file;
    item.filePaths = paths;
    return item;
}

class PreviewFilesViewTest : public previewtest::ViewTest {
protected:
    void SetUp() override
    {
        // The base is set up first, because the pictures are then installed into its engine. That
        // has to happen before show loads the QML.
        ViewTest::SetUp();
        rig.pictures.install(engine);
    }

    QQuickItem *show(FileFacts *facts)
    {
        return load(u"qrc:/Pellmar/Panel/PreviewFiles.qml"_s,
                    {{u"facts"_s, QVariant::fromValue(facts)}, {u"pictures"_s, QVariant::fromValue(&rig.pictures)}});
    }

    static QString textOf(QQuickItem *row, const QString &name)
    {
        QQuickItem *text = item(row, name);
        // A missing item gives a different answer from an empty text, so a check for an empty
        // description also proves that the item exists.
        return text ? text->property("text").toString() : u"<none>"_s;
    }

    PicturesRig rig;
};

TEST_P(PreviewFilesViewTest, SixRowsThenACountAndEachRowFillsInWhenItsFileIsLookedAt)
{
    QStringList paths;
    for (int i = 0; i < 20; ++i)
        paths.append(u"/home/al/Documents/report "_s + QString::number(i) + u".txt"_s);
    // Looks that hang until the test lets them go; the looking thread keeps the gate.
    struct Gate {
        std::mutex lock;
        std::condition_variable opened;
        bool open = false;
    };
    auto gate = std::make_shared<Gate>();
    auto *facts = new FileFacts(filesCopy(paths), u"/home/al"_s, [gate](const QString &) {
        std::unique_lock held(gate->lock);
        // With the predicate, a lookup that starts after the gate was opened passes straight
        // through, and a spurious wake-up goes back to waiting.
        gate->opened.wait(held, [&] { return gate->open; });
        return std::optional<FileFacts::Attributes>(FileFacts::Attributes{.size = 2'400'000});
    }, &owner);
    QQuickItem *view = show(facts);
    ASSERT_TRUE(view);

    for (int row = 0; row < 6; ++row) {
        QQuickItem *shown = item(view, u"file_"_s + QString::number(row));
        ASSERT_TRUE(shown) << row;
        EXPECT_EQ(textOf(shown, u"name"_s), u"report "_s + QString::number(row) + u".txt"_s);
        // The home folder given to FileFacts is shortened to a tilde.
        EXPECT_EQ(textOf(shown, u"folder"_s), u"~/Documents"_s);
        EXPECT_EQ(textOf(shown, u"description"_s), QString());
        QQuickItem *icon = item(shown, u"icon"_s);
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->size(), QSizeF(44, 44));
    }
    EXPECT_FALSE(item(view, u"file_6"_s));
    QQuickItem *more = item(view, u"more"_s);
    ASSERT_TRUE(more);
    EXPECT_TRUE(more->isVisible());
    // 20 paths less the 6 rows leave 14.
    EXPECT_EQ(more->property("text").toString(), u"and 14 more"_s);
    // The rows sit at the top of the card, 16 in, in order.
    QQuickItem *first = item(view, u"file_0"_s);
    QQuickItem *second = item(view, u"file_1"_s);
    EXPECT_EQ(first->mapToItem(view, QPointF(0, 0)), QPointF(16, 16));
    // The second row starts below the top margin of 16, the first row's height and a gap of 14.
    EXPECT_EQ(second->mapToItem(view, QPointF(0, 0)).y(), 16 + first->height() + 14);

    {
        // The flag changes under the lock. Otherwise a lookup could read it as closed, miss the
        // notification just before it starts to wait, and hang.
        const std::lock_guard guard(gate->lock);
        gate->open = true;
        gate->opened.notify_all();
    }
    // The last row is waited for and the first is read, which counts on row 0 being filled no
    // later than row 5.
    ASSERT_TRUE(QTest::qWaitFor([&] { return textOf(item(view, u"file_5"_s), u"description"_s) != QString(); }, 10000));
    const QString described = textOf(item(view, u"file_0"_s), u"description"_s);
    EXPECT_EQ(described, FileFacts::description(paths[0], FileFacts::Attributes{.size = 2'400'000}));
    // Sizes are in decimal units: 2,400,000 bytes are 2.4 MB.
    EXPECT_TRUE(described.endsWith(u" · 2.4 MB"_s));
}

TEST_P(PreviewFilesViewTest, NoCountLineWhenEveryPathHasARow)
{
    // These lookups find nothing, and the paths get their rows all the same.
    auto *facts = new FileFacts(filesCopy({u"/a"_s, u"/b"_s}), QString(),
                                [](const QString &) { return std::nullopt; }, &owner);
    QQuickItem *view = show(facts);
    ASSERT_TRUE(view);
    // The count item exists even with nothing to count; it is only hidden.
    EXPECT_FALSE(item(view, u"more"_s)->isVisible());
    EXPECT_TRUE(item(view, u"file_1"_s));
}

INSTANTIATE_TEST_SUITE_P(Appearances, PreviewFilesViewTest,
                         testing::Values(kit::HouseAppearancePreference::light, kit::HouseAppearancePreference::dark), testenv::caseName);

} // namespace
