/*
 * Runs a slideshow through the object a view uses and fetches its pictures through the image
 * provider, both built on the same show. A chosen folder becomes a map, the map starts a session
 * under an id, and each frame then names its pictures by address. The rig has to settle after a
 * start or a step before the frame is read. Closing the session empties its frame.
 */
#include "kit/widgets/media/qml/PhotoSlideshowQml.h"

#include "kit/widgets/media/photos/PhotoFolder.h"
#include "kit/widgets/media/qml/PhotoImageProvider.h"
#include "tests/kit/widgets/media/photos/PhotoSlideshowRig.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;

// A view hands a folder it chose as a map, reads its frame as addresses, and the image
// provider serves the picture behind each address while the frame holds it.
TEST(PhotoSlideshowQml, StartsFromAChosenFolderAndServesItsFrame)
{
    photorig::SlideshowRig rig;
    kit::PhotoSlideshowQml view(rig.show);
    kit::PhotoImageProvider provider(rig.show);
    const QString id = rig.id.toString(QUuid::WithoutBraces);
    EXPECT_EQ(view.intervals(), (QVariantList{1, 5, 10, 30, 60}));
    EXPECT_TRUE(view.frame(id).isEmpty());
    // A folder that doesn't exist gives an empty map.
    EXPECT_TRUE(view.folder(testenv::home() + u"/missing"_s).isEmpty());

    const QString folder = photorig::pictureFolder({u"a.png"_s, u"b.png"_s});
    const QVariantMap chosen = view.folder(folder);
    EXPECT_EQ(chosen.value(u"name"_s).toString(), folder.section(u'/', -1));
    QSignalSpy changes(&view, &kit::PhotoSlideshowQml::frameChanged);
    view.start(id, chosen, 5, 64);
    ASSERT_TRUE(rig.settle());
    EXPECT_EQ(rig.show.session(rig.id)->folder->bookmark, kit::PhotoFolder::bookmark(folder));
    ASSERT_FALSE(changes.isEmpty());
    EXPECT_EQ(changes.last().first().toString(), id);

    // The step leaves the first picture behind as the previous one, so the frame holds two
    // addresses.
    view.next(id);
    ASSERT_TRUE(rig.settle());
    const QVariantMap frame = view.frame(id);
    const QString prefix = u"image://photos/"_s + id + u'/';
    EXPECT_EQ(frame.value(u"current"_s).toString(), QString(prefix + QString::number(rig.shownID())));
    EXPECT_TRUE(frame.value(u"previous"_s).toString().startsWith(prefix));
    EXPECT_FALSE(frame.value(u"isEmpty"_s).toBool());
    EXPECT_TRUE(frame.value(u"hasFolder"_s).toBool());
    EXPECT_TRUE(view.currentURL(id).startsWith(u"file:///"_s));

    QSize size;
    const QImage served = provider.requestImage(id + u'/' + QString::number(rig.shownID()), &size, QSize(4, 4));
    // The picture is 8 by 6 and is fitted into 4 by 4 with its shape kept: half of 8 is 4, half of
    // 6 is 3.
    EXPECT_EQ(size, QSize(8, 6));
    EXPECT_EQ(served.size(), QSize(4, 3));
    EXPECT_TRUE(provider.requestImage(id + u"/999"_s, &size, {}).isNull()) << "no longer in the frame";

    view.close(id);
    EXPECT_TRUE(view.frame(id).isEmpty());
}
