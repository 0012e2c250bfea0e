/*
 * Checks how a copy is dragged within the app: its id travels inside a LibraryCopyData object and
 * is not among the formats offered. On a drop, acceptCopyDrop tells at once whether the data is
 * taken, but makes the call only in a later turn of the event loop, and only if its context object
 * still lives. The tests therefore call turn() before they look at the ids received. The drop area
 * is tested with events built by hand.
 */
#include "app/library/list/LibraryCopyDrag.h"

#include "app/library/list/CopyDropArea.h"
#include "tests/core/models/LibraryRig.h"
#include "tests/support/CaseName.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>

#include <gtest/gtest.h>

using app::LibraryCopyData;
using app::LibraryCopyDrag;
using librarytest::at;
using namespace Qt::StringLiterals;

namespace {

const QByteArray someID = "3F2504E0-4F89-11D3-9A0C-0305E82C3301";

struct PayloadCase {
    const char *name;
    QByteArray payload;
    bool isCopy;
};

class LibraryCopyIDTest : public ::testing::TestWithParam<PayloadCase> {};

// Upper and lower case must both give the same id, hence the comparison with someID whenever one
// is read.
TEST_P(LibraryCopyIDTest, ReadsOnlyTheBareUuid)
{
    const std::optional<QUuid> id = LibraryCopyDrag::copyID(GetParam().payload);
    EXPECT_EQ(id.has_value(), GetParam().isCopy);
    if (id) {
        EXPECT_EQ(*id, QUuid::fromString(QLatin1StringView(someID)));
    }
}

// The moved dashes, the wrong digit and the bytes that are not UTF-8 are all 36 long like a real
// id, so a check of the length alone would let them through.
INSTANTIATE_TEST_SUITE_P(
    Payloads, LibraryCopyIDTest,
    ::testing::Values(PayloadCase{"upper_case", someID, true}, PayloadCase{"lower_case", someID.toLower(), true},
                      PayloadCase{"braces", "{" + someID + "}", false}, PayloadCase{"short", someID.left(35), false},
                      PayloadCase{"trailing_line_break", someID + "\n", false},
                      PayloadCase{"dashes_moved", "3F2504E04-F89-11D3-9A0C-0305E82C3301", false},
                      PayloadCase{"not_hex", "3F2504E0-4F89-11D3-9A0C-0305E82C330G", false},
                      PayloadCase{"not_utf8", QByteArray(36, '\xff'), false}, PayloadCase{"empty", QByteArray(), false}),
    testenv::CaseNamer());

// Runs the queued calls, as one turn of the event loop does.
void turn()
{
    QCoreApplication::processEvents();
}

TEST(LibraryCopyDrag, TakesOnlyOurDragAndCallsOnceWithItsFirstIdOneTurnLater)
{
    QObject context;
    QList<QUuid> calls;
    const auto perform = [&calls](const QUuid &id) { calls.append(id); };

    // Foreign data: text, files, and our type's name offered by another program.
    QMimeData text;
    text.setText(QString::fromLatin1(someID));
    QMimeData files;
    files.setData(u"text/uri-list"_s, "file:///tmp/a\r\n");
    // Name and payload are both right here; it is refused because the object is a plain QMimeData
    // and not a LibraryCopyData.
    QMimeData named;
    named.setData(QString(LibraryCopyDrag::copyType), someID);
    for (const QMimeData *foreign : {&text, &files, &named}) {
        EXPECT_FALSE(LibraryCopyDrag::acceptCopyDrop(foreign, &context, perform));
    }
    EXPECT_FALSE(LibraryCopyDrag::acceptCopyDrop(nullptr, &context, perform));
    const LibraryCopyData empty({});
    EXPECT_FALSE(LibraryCopyDrag::acceptCopyDrop(&empty, &context, perform)) << "no payload";

    const QUuid second = QUuid::createUuid();
    // Two ids, the first in lower case: one call is expected, with the first.
    LibraryCopyData two({someID.toLower(), second.toByteArray(QUuid::WithoutBraces)});
    EXPECT_TRUE(LibraryCopyDrag::acceptCopyDrop(&two, &context, perform));
    EXPECT_TRUE(calls.isEmpty()) << "the call comes one turn later";
    turn();
    EXPECT_EQ(calls, QList<QUuid>{QUuid::fromString(QLatin1StringView(someID))});

    // A payload that is no UUID is taken and changes nothing.
    calls.clear();
    LibraryCopyData bad({QByteArray("not a copy")});
    // True means the drop was taken, not that a call will follow.
    EXPECT_TRUE(LibraryCopyDrag::acceptCopyDrop(&bad, &context, perform));
    turn();
    EXPECT_TRUE(calls.isEmpty());

    // A target that went before the call never hears of it.
    auto gone = std::make_unique<QObject>();
    LibraryCopyData one({someID});
    EXPECT_TRUE(LibraryCopyDrag::acceptCopyDrop(&one, gone.get(), perform));
    // Has to go between the drop and the turn, while the call is still queued.
    gone.reset();
    turn();
    EXPECT_TRUE(calls.isEmpty());
}

TEST(LibraryCopyDrag, OffersTheCopysOwnDataAndKeepsItsIdInside)
{
    librarytest::LibraryRig lib;
    const vavi::VaviItem item = lib.text(u"Dragged ✓"_s, at(13, 9, 0));
    const std::unique_ptr<QMimeData> data = LibraryCopyDrag::mimeData(item, std::nullopt);
    EXPECT_EQ(data->text(), u"Dragged ✓"_s);
    EXPECT_FALSE(data->formats().contains(QString(LibraryCopyDrag::copyType)));
    for (const QString &format : data->formats())
        EXPECT_FALSE(data->data(format).contains(item.id.toByteArray(QUuid::WithoutBraces).toUpper())) << format.toStdString();
    // The id is in none of the formats, yet the object is still known as a copy and gives the id
    // back on the drop below.
    ASSERT_TRUE(LibraryCopyDrag::carriesCopy(data.get()));
    QList<QUuid> calls;
    QObject context;
    EXPECT_TRUE(LibraryCopyDrag::acceptCopyDrop(data.get(), &context, [&calls](const QUuid &id) { calls.append(id); }));
    turn();
    EXPECT_EQ(calls, QList<QUuid>{item.id});
}

TEST(CopyDropArea, RefusesADropFromNoDragOfThisProcess)
{
    // Outside a drag of this process an event has no source, so even our data object is refused.
    app::CopyDropArea area;
    QSignalSpy dropped(&area, &app::CopyDropArea::copyDropped);
    LibraryCopyData data({someID});
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&area, &enter);
    EXPECT_FALSE(enter.isAccepted());
    EXPECT_FALSE(area.containsDrag());
    // Sent although the enter was refused, to show that the drop is refused in its own right.
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&area, &drop);
    // Gives a queued call the chance to run; without this turn, no signal would prove little.
    turn();
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_TRUE(dropped.isEmpty());
}

} // namespace
