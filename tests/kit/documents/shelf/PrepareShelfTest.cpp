/*
 * Checks the start-up step that merges a program's older shelf into the shared one and notes the
 * current boot. Two documents on the same folder stand for two programs, and a counting loader
 * shows when older data is asked for. The calls build on each other, so their order matters.
 */
#include "kit/documents/shelf/PrepareShelf.h"

#include "tests/kit/documents/common/SharedDocumentTestSupport.h"

using namespace Qt::StringLiterals;

namespace {

using kit::SharedShelf;
using kit::ShelfItem;

using PrepareShelfTest = SharedDocumentFolderTest;

// The name is the path without its leading slash, "old" for "/old".
ShelfItem earlierItem(const QString &path)
{
    return ShelfItem{.id = ShelfItem::derivedID(path.toUtf8()), .name = path.mid(1), .path = path};
}

} // namespace

// Two programs sharing the shelf, the second opened before the first merged: each source is
// merged once, and the loader is not asked once the document shows the source merged.
TEST_F(PrepareShelfTest, MergesEachSourceOnceAndNotesTheBoot)
{
    const kit::ShelfBoot boot{.time = kit::Date{1000}, .session = u"A"_s};
    int loads = 0;
    const kit::EarlierShelfLoader loader = [&loads]() -> std::optional<SharedShelf::Earlier> {
        ++loads;
        return SharedShelf::Earlier{.items = {earlierItem(u"/old"_s)}, .keepsAfterRestart = false};
    };
    kit::SharedDocument<SharedShelf> first(folder(), QString(SharedShelf::name), SharedShelf{}, m_center, m_clock);
    kit::SharedDocument<SharedShelf> second(folder(), QString(SharedShelf::name), SharedShelf{}, m_center, m_clock);

    EXPECT_EQ(kit::prepareShelf(first, QString(SharedShelf::ostrelSource), boot, loader)->size(), 1);
    EXPECT_TRUE(kit::prepareShelf(second, QString(SharedShelf::ostrelSource), boot, loader)->isEmpty());
    // The second document had not yet seen the first one's merge, so it loaded as well, but the
    // merge then found the source already noted and added nothing.
    EXPECT_EQ(loads, 2);
    EXPECT_TRUE(kit::prepareShelf(second, QString(SharedShelf::ostrelSource), boot, loader)->isEmpty());
    EXPECT_EQ(loads, 2);
    // With no loader the call still succeeds with an empty list, and the source is not noted as
    // merged: the stored list below names "ostrel" alone.
    EXPECT_EQ(kit::prepareShelf(second, QString(SharedShelf::corvelSource), boot, {})->size(), 0);

    const SharedShelf &stored = second.value();
    EXPECT_EQ(stored.items.size(), 1);
    EXPECT_FALSE(stored.keepsAfterRestart);
    EXPECT_EQ(stored.merged, QStringList{u"ostrel"_s});
    EXPECT_EQ(stored.bootSession, u"A"_s);

    // After a restart the unkept items go, once.
    const kit::ShelfBoot next{.time = kit::Date{9000}, .session = u"B"_s};
    // Session "B" differs from the stored "A", and the loader had set keepsAfterRestart to false,
    // so the items are cleared.
    ASSERT_TRUE(kit::prepareShelf(first, QString(SharedShelf::corvelSource), next, {}));
    EXPECT_TRUE(first.value().items.isEmpty());
    EXPECT_EQ(first.value().bootSession, u"B"_s);
}
