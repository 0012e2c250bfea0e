#include "kit/documents/notes/SharedNotes.h"

#include "tests/kit/documents/common/SharedCounterProcesses.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

// Two processes write one note with edit times that cross: whichever order the writes reach
// the file in, the note ends with the text of the latest edit.
TEST(SharedNotesDBus, TwoProcessesEditingOneNoteKeepTheLatestEdit)
{
    const QString folder = testenv::freshFolder(u"notes"_s);
    for (const SharedCounterRun &run : runSharedCountersTogether({{u"notes"_s, folder, u"0"_s}, {u"notes"_s, folder, u"1"_s}})) {
        ASSERT_TRUE(run.finished);
        ASSERT_EQ(run.exitCode, 0) << run.errors.constData();
    }

    const QJsonDocument file = QJsonDocument::fromJson(testenv::readFile(folder + u"/Pellmar/Shared/notes.json"_s));
    const auto document = kit::SharedNotes::fromJson(file.object().value(u"value"_s).toObject());
    ASSERT_TRUE(document.has_value());
    ASSERT_EQ(document->notes.size(), 1);
    EXPECT_EQ(document->notes.front().text, u"1-50"_s);
    EXPECT_EQ(document->notes.front().modified, kit::Date{1101});
}
