#include "app/library/state/LibraryActions.h"

#include "platform/fake/FakeWorkspace.h"

#include <gtest/gtest.h>

using app::LibraryActions;
using namespace Qt::StringLiterals;

namespace {

// Which addresses may open is decided by one rule (isOpenableLink, tested on its own); here, that
// the actions ask it and hand nothing else to the desktop.
TEST(LibraryActions, OpensWebAddressesAndRevealsOnlyLocalFiles)
{
    platform::FakeWorkspace workspace;
    const LibraryActions actions(
        {.open = LibraryActions::opener(workspace), .reveal = LibraryActions::revealer(workspace)});
    actions.open(QUrl(u"https://example.org"_s));
    actions.open(QUrl(u"file:///usr/bin/xterm"_s));
    EXPECT_EQ(workspace.opened, QList<QUrl>{QUrl(u"https://example.org"_s)});

    actions.reveal({QUrl(u"https://example.org/a"_s)});
    EXPECT_TRUE(workspace.revealed.isEmpty());
    actions.reveal({QUrl::fromLocalFile(u"/tmp/a"_s), QUrl(u"https://example.org/a"_s)});
    EXPECT_EQ(workspace.revealed, QList<QList<QUrl>>{{QUrl::fromLocalFile(u"/tmp/a"_s)}});
    // No settings window yet: asking for it does nothing.
    actions.openSettings();
}

} // namespace
