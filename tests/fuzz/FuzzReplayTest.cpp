// Replays every fuzzing target's seeds and kept findings through the target's own body, compiled
// into this binary with the test build's sanitizers (see fuzz/FuzzInput.h). A finding the fuzzer
// wrote to a regress folder then fails `make test` until its reader is mended, and a mended
// reader that breaks again is caught here too. One case per input, so a crash names the input.
#include "FuzzInput.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <map>
#include <set>
#include <string>

namespace fuzz {

namespace {

std::map<std::string, Entry> &entries()
{
    static std::map<std::string, Entry> enrolled;
    return enrolled;
}

} // namespace

bool enrol(const char *name, Entry entry)
{
    entries().emplace(name, entry);
    return true;
}

} // namespace fuzz

namespace {

using namespace Qt::StringLiterals;

// libFuzzer's own bound on an input, unless a target's options give another; a longer seed is
// cut there by the fuzzer, so it is here too.
constexpr qsizetype defaultMaxLength = 262'144;

// A line of fuzz/targets.txt.
struct Target {
    std::string name;
    QStringList seedFolders;
    QString regressFolder;
    qsizetype maxLength = defaultMaxLength;
};

QList<Target> readTargets()
{
    const QString root = QStringLiteral(PELLMAR_SOURCE_DIR) + u'/';
    QFile file(root + u"fuzz/targets.txt"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Target> targets;
    const QRegularExpression maxLength(u"-max_len=(\\d+)"_s);
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QStringList columns = line.split(u'|');
        if (line.trimmed().startsWith(u'#') || columns.size() < 3)
            continue;
        Target target{columns[0].trimmed().toStdString(), {}, root + columns[2].trimmed()};
        for (const QString &folder : columns[1].trimmed().split(u':', Qt::SkipEmptyParts))
            target.seedFolders.append(root + folder);
        if (const auto match = maxLength.match(columns.value(3)); match.hasMatch())
            target.maxLength = match.captured(1).toLongLong();
        targets.append(target);
    }
    return targets;
}

const QList<Target> &targets()
{
    static const QList<Target> read = readTargets();
    return read;
}

struct Replay {
    std::string target;
    QString path;
    qsizetype maxLength;
    std::string caseName;
};

// Every file below a target's folders, each once (a seed folder may hold the regress folder).
QList<Replay> replays()
{
    QList<Replay> found;
    QSet<QString> seen;
    const QRegularExpression notName(u"[^A-Za-z0-9]+"_s);
    for (const Target &target : targets()) {
        for (const QString &folder : target.seedFolders + QStringList{target.regressFolder}) {
            QStringList paths;
            for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
                paths.append(it.next());
            paths.sort();
            for (const QString &path : paths) {
                const QString key = QString::fromStdString(target.name) + u'|' + path;
                if (seen.contains(key))
                    continue;
                seen.insert(key);
                QString name = QString::fromStdString(target.name) + u'_'
                               + QDir(QStringLiteral(PELLMAR_SOURCE_DIR)).relativeFilePath(path);
                name.replace(notName, u"_"_s);
                name += u'_' + QString::number(found.size());
                found.append(Replay{target.name, path, target.maxLength, name.toStdString()});
            }
        }
    }
    return found;
}

// The readers that read files read them below the temporary folder, which is made here below
// the test's own temporary home.
void pointTemporaryFolderAtHome()
{
    static const bool pointed = [] {
        const QByteArray folder = qgetenv("HOME") + "/fuzz-scratch";
        QDir().mkpath(QString::fromLocal8Bit(folder));
        qputenv("TMPDIR", folder);
        return true;
    }();
    static_cast<void>(pointed);
}

class FuzzReplayTest : public ::testing::TestWithParam<Replay> {};

TEST_P(FuzzReplayTest, RunsThroughItsTargetWithoutAFault)
{
    const Replay &replay = GetParam();
    const auto entry = fuzz::entries().find(replay.target);
    ASSERT_NE(entry, fuzz::entries().end()) << "no target enrolled as " << replay.target;
    QFile file(replay.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << replay.path.toStdString();
    const QByteArray input = file.read(replay.maxLength);
    pointTemporaryFolderAtHome();
    // The body aborts, or a sanitizer ends the process, at a fault; libFuzzer ignores the value.
    entry->second(reinterpret_cast<const std::uint8_t *>(input.constData()), static_cast<std::size_t>(input.size()));
}

INSTANTIATE_TEST_SUITE_P(Inputs, FuzzReplayTest, ::testing::ValuesIn(replays()),
                         [](const ::testing::TestParamInfo<Replay> &input) { return input.param.caseName; });

// A target that is built but has no line in the table is neither run by the fuzzing script nor
// replayed; a line whose seeds are missing replays nothing.
TEST(FuzzReplayTableTest, NamesEveryTargetWithItsSeeds)
{
    ASSERT_FALSE(targets().isEmpty());
    std::set<std::string> listed;
    for (const Target &target : targets()) {
        listed.insert(target.name);
        EXPECT_TRUE(fuzz::entries().contains(target.name)) << target.name << " is listed but not built";
        for (const QString &folder : target.seedFolders)
            EXPECT_TRUE(QDir(folder).exists()) << target.name << ": " << folder.toStdString();
    }
    for (const auto &[name, entry] : fuzz::entries())
        EXPECT_TRUE(listed.contains(name)) << name << " is built but not listed";
    std::set<std::string> seeded;
    for (const Replay &replay : replays())
        seeded.insert(replay.target);
    EXPECT_EQ(seeded, listed);
}

} // namespace
