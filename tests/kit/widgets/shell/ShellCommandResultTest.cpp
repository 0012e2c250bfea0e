/*
 * Checks the record of a finished run: its JSON form, what it refuses to read back, and its
 * duration as a number and as text.
 */
#include "kit/widgets/shell/ShellCommandResult.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

using Outcome = kit::ShellCommandResult::Outcome;

// Only the distance between start and end matters to the duration tests. A negative or NaN
// argument gives an end that no normal run would have.
kit::ShellCommandResult spanning(double seconds)
{
    return kit::ShellCommandResult::make(Outcome::succeeded, 0, kit::Date{1000}, kit::Date{1000 + seconds}, u""_s,
                                         false);
}

TEST(ShellCommandResult, RoundTripsWithAndWithoutAnExitCode)
{
    // Without a code the key is left out of the JSON, not written as null or 0, so a run that
    // never had an exit code stays distinct from one that returned 0.
    for (const std::optional<qint32> code : {std::optional<qint32>(), std::optional<qint32>(137)}) {
        const kit::ShellCommandResult result = kit::ShellCommandResult::make(
            Outcome::timedOut, code, kit::Date{10.25}, kit::Date{12.5}, u"one\ntwo\n"_s, true);
        EXPECT_EQ(result.lastLine, u"two"_s);
        const QJsonObject written = result.toJson();
        EXPECT_EQ(written.contains(u"exitCode"_s), code.has_value());
        EXPECT_EQ(written.value(u"outcome"_s).toString(), u"timedOut"_s);
        // Goes through real bytes, so the numbers must survive being printed and parsed. The times
        // 10.25 and 12.5 are exact in binary.
        const QByteArray bytes = QJsonDocument(written).toJson();
        EXPECT_EQ(kit::ShellCommandResult::fromJson(QJsonDocument::fromJson(bytes).object()), result);
    }
}

TEST(ShellCommandResult, RefusesAMissingKeyOrAnUnknownOutcome)
{
    const QJsonObject good = spanning(1).toJson();
    ASSERT_TRUE(kit::ShellCommandResult::fromJson(good));
    for (const QString &key : {u"outcome"_s, u"started"_s, u"ended"_s, u"output"_s, u"outputTrimmed"_s, u"lastLine"_s}) {
        QJsonObject missing = good;
        missing.remove(key);
        EXPECT_FALSE(kit::ShellCommandResult::fromJson(missing)) << key.toStdString();
    }
    // Names are matched by case, so timedout is not timedOut, and a number is no outcome.
    for (const QJsonValue &outcome : {QJsonValue(u"timedout"_s), QJsonValue(u"done"_s), QJsonValue(1)}) {
        QJsonObject bad = good;
        bad.insert(u"outcome"_s, outcome);
        EXPECT_FALSE(kit::ShellCommandResult::fromJson(bad));
    }
    QJsonObject huge = good;
    // This is 2^32, one past what 32 bits hold. Cut down to 32 bits it would read as 0, a success.
    huge.insert(u"exitCode"_s, 4294967296.0);
    EXPECT_FALSE(kit::ShellCommandResult::fromJson(huge));
}

TEST(ShellCommandResult, DurationIsNeverNegative)
{
    EXPECT_EQ(spanning(-5).duration(), 0);
    // Comparisons with NaN are false, so a plain test for a negative length would let it through.
    EXPECT_EQ(spanning(std::nan("")).duration(), 0);
    EXPECT_DOUBLE_EQ(spanning(2.5).duration(), 2.5);
}

TEST(ShellCommandResult, DurationTextInEnglish)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Below ten seconds there are tenths, and the unrounded value decides: 9.96 shows as 10.0s but
    // 10 as 10s. Longer times are rounded to whole seconds before being split, so 3599.6 becomes
    // 3600 and shows as 1h. From an hour on the seconds are dropped: 3725 is 1h 2m 5s and shows as
    // 1h 2m.
    const std::pair<double, QString> rows[] = {
        {3.24, u"3.2s"_s},   {3.25, u"3.2s"_s},  {0, u"0.0s"_s},      {-4, u"0.0s"_s},
        {9.96, u"10.0s"_s},  {10, u"10s"_s},     {65, u"1m 5s"_s},    {120, u"2m"_s},
        {3725, u"1h 2m"_s}, {7200, u"2h"_s},    {3599.6, u"1h"_s},
    };
    for (const auto &[seconds, text] : rows)
        EXPECT_EQ(spanning(seconds).durationText(english), text) << seconds;
}

} // namespace
