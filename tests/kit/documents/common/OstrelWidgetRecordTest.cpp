/*
 * Decodes the stored widget list into records and loads it from a settings domain. Decoding works
 * on bytes alone, so the first test uses a fixture and the second writes two real domains, one
 * holding data and one holding text, and removes their files at the end.
 */
#include "kit/documents/common/OstrelWidgetRecord.h"
#include "kit/files/UserDefaults.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

using kit::OstrelWidgetRecord;

// A malformed text would give the null id without any error, so the literals must be complete.
QUuid widgetID(const char *text)
{
    return QUuid::fromString(QLatin1StringView(text));
}

} // namespace

TEST(OstrelWidgetRecord, ReadsEveryWidgetThatDecodesInOrder)
{
    const QList<OstrelWidgetRecord> records = OstrelWidgetRecord::records(testenv::fixture(u"documents/widgets.json"_s));
    ASSERT_EQ(records.size(), 10);
    EXPECT_EQ(records[0].id, widgetID("C0000000-0000-4000-8000-0000000000C1"));
    EXPECT_EQ(records[0].kind, u"countdown"_s);
    EXPECT_EQ(records[0].options.value(u"title"_s), u"  Trip  "_s);
    // The widget without a kind is skipped; the one whose options hold a number keeps none.
    EXPECT_EQ(records[1].id, widgetID("C0000000-0000-4000-8000-0000000000C3"));
    EXPECT_TRUE(records[1].options.isEmpty());
    // A repeated id is returned twice.
    EXPECT_EQ(records[4].id, records[0].id);

    // The root has to be an array; an object, a bare text, broken JSON and no bytes at all give no
    // records.
    for (const QByteArray &data : {QByteArray(), QByteArray("{\"id\":1}"), QByteArray("not json"), QByteArray("\"text\"")})
        EXPECT_TRUE(OstrelWidgetRecord::records(data).isEmpty()) << data.constData();
}

TEST(OstrelWidgetRecord, LoadsOnlyDataFromADomainThatIsOneFileName)
{
    kit::UserDefaults widgets(u"test.widgets"_s);
    widgets.setData(u"widgets"_s, R"([{"id":"C0000000-0000-4000-8000-0000000000C1","kind":"note"}])");
    kit::UserDefaults text(u"test.text"_s);
    // The same JSON as above, so the stored type is the one difference between the two domains.
    text.setValue(u"widgets"_s, uR"([{"id":"C0000000-0000-4000-8000-0000000000C1","kind":"note"}])"_s);
    widgets.sync();
    text.sync();

    EXPECT_EQ(OstrelWidgetRecord::load(u"test.widgets"_s).size(), 1);
    EXPECT_TRUE(OstrelWidgetRecord::load(u"test.text"_s).isEmpty());
    EXPECT_TRUE(OstrelWidgetRecord::load(u"test.absent"_s).isEmpty());
    // Looking up a domain that does not exist must not leave a settings file behind.
    EXPECT_FALSE(QFile::exists(kit::UserDefaults(u"test.absent"_s).filePath()));
    // A name with path parts is refused even though it ends in a domain that exists.
    EXPECT_TRUE(OstrelWidgetRecord::load(u"../.config/test.widgets"_s).isEmpty());
    EXPECT_TRUE(OstrelWidgetRecord::load(u".."_s).isEmpty());
    QFile::remove(widgets.filePath());
    QFile::remove(text.filePath());
}
