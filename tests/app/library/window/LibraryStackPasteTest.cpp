/*
 * Checks the order of steps when a pinboard is pasted as a stack. The front is given away at once,
 * to the target or by hiding this application's windows; after a delay the panel opens and the
 * copies are stacked. Each service appends a line to a record, and a manual scheduler moves the
 * time, so the steps on either side of the delay are compared apart.
 */
#include "app/library/window/LibraryStackPaste.h"

#include "platform/fake/ManualScheduler.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using app::LibraryStackPaste;
using namespace Qt::StringLiterals;

namespace {

// What the stack paste did, in order, as one line each.
struct StackRecord {
    QStringList steps;
};

struct StackCase {
    const char *name;
    qsizetype copies;
    bool target;
    // Steps expected at once; `after` holds those the delay adds.
    QStringList before;
    QStringList after;
};

class LibraryStackPasteRoad : public testing::TestWithParam<StackCase> {};

TEST_P(LibraryStackPasteRoad, GivesTheFrontAwayThenStacksTheBoardInOrder)
{
    const StackCase &row = GetParam();
    platform::ManualScheduler scheduler;
    StackRecord record;
    QList<QUuid> ids;
    // The last digit is the copy's place, from 1, so a row may have at most nine copies: a tenth
    // would make the id too long to parse.
    for (qsizetype index = 0; index < row.copies; ++index)
        ids.append(QUuid::fromString(u"{00000000-0000-0000-0000-00000000000%1}"_s.arg(index + 1)));
    const vavi::Pinboard board{.id = QUuid::createUuid(), .name = u"Board"_s, .color = {}, .symbol = {}, .itemIDs = ids};
    LibraryStackPaste paste({
        .boardItems = [&](const QUuid &id) { return id == board.id ? ids : QList<QUuid>{}; },
        .target = [&]() -> std::optional<vavi::VaviTargetApp> {
            return row.target ? std::optional(vavi::VaviTargetApp{.pid = 7}) : std::nullopt;
        },
        .hideOurWindows = [&] { record.steps.append(u"hide"_s); },
        .activate = [&](const vavi::VaviTargetApp &app) { record.steps.append(u"activate %1"_s.arg(app.pid)); },
        .showPanel = [&] { record.steps.append(u"panel"_s); },
        .addToStack = [&](const QUuid &id) { record.steps.append(u"stack %1"_s.arg(ids.indexOf(id) + 1)); },
        .scheduler = scheduler,
    });

    paste.paste(board);
    EXPECT_EQ(record.steps, row.before);
    // Just short of the delay nothing more may have happened; the last 0.01 s brings the rest.
    scheduler.advance(LibraryStackPaste::delay - 0.01);
    EXPECT_EQ(record.steps, row.before);
    scheduler.advance(0.01);
    EXPECT_EQ(record.steps, row.before + row.after);
    // Far past the delay nothing is added, so the stacking runs once.
    scheduler.advance(10);
    EXPECT_EQ(record.steps, row.before + row.after);
}

// The empty board has a target and still does not activate it.
INSTANTIATE_TEST_SUITE_P(
    Boards, LibraryStackPasteRoad,
    testing::Values(StackCase{"an empty board does nothing", 0, true, {}, {}},
                    StackCase{"without a target our windows step aside", 2, false, {u"hide"_s},
                              {u"panel"_s, u"stack 1"_s, u"stack 2"_s}},
                    StackCase{"the target comes forward", 3, true, {u"activate 7"_s},
                              {u"panel"_s, u"stack 1"_s, u"stack 2"_s, u"stack 3"_s}}),
    testenv::caseName);

} // namespace
