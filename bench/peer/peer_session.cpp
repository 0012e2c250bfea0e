// One program measured in one isolated session, as bench/peer/run-peer runs it: inside a virtual
// display of its own with openbox, a session bus and a throw-away unlocked keyring. It gives the
// program a fresh HOME and XDG tree, starts it as users run it (quietly, as at login), and
// measures from outside: its process tree's CPU and its main process's memory from /proc, its
// drawings through XDamage, keys typed through XTest, and its reads of a new copy at the
// clipboard's owner, which is this program. It prints one JSON object of figures.
//
// usage: peer_session --program ours|copyq|floor --items N [--app PATH] [--idle-seconds S]
//                     [--cores LIST] [--corpus DIR] [--seed-only yes] [--first-shows N]
//   ours    the application at PATH, its history sealed under a fresh key in the keyring
//   copyq   CopyQ, its history given through `copyq` scripting from the same corpus (files
//           written to DIR) with maxitems 10000 and the panel chord as its show/hide shortcut
//   floor   this program again, doing nothing but the application's pasteboard poll on Qt's
//           event loop over the X display: what any program keeping that poll idles at here.
//           Only its quiet start and idle CPU are measured.
// Both programs run pinned to the cores of LIST through taskset. With --seed-only it gives the
// history to the program in the HOME and XDG folders it was started with, and measures nothing:
// for looking at a program over that history with a profiler. With --first-shows it measures
// only the first show, over N quiet starts of the program over the one history, one JSON object
// each: for comparing two builds on that row in a fraction of a whole session's time.
#include "app/shell/AppDelegate.h"
#include "app/shell/VaviAppIdentity.h"
#include "bench/AppWatch.h"
#include "bench/HistoryCorpus.h"
#include "core/records/settings/VaviSettingsStore.h"
#include "core/records/store/VaviStore.h"
#include "kit/concurrency/TimerScheduler.h"
#include "kit/system/BundleInfo.h"
#include "kit/system/LaunchReason.h"
#include "platform/SystemClock.h"
#include "platform/keyring/LoginKeychainKeyStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;
using appwatch::ProcessSample;

namespace {

using appwatch::controlLeft;
using appwatch::freshHome;
using appwatch::escape;
using appwatch::letterV;
using appwatch::superLeft;
using appwatch::typedWords;
// A window has settled when nothing of the program was drawn for this long.
constexpr double settledQuietMs = 100;
constexpr int laterShows = 3;
// Memory and idle CPU are read this long after the program went idle.
constexpr double afterIdleMs = 5000;
// The argument that makes this program the poll floor's measured process.
constexpr auto pollFloorArgument = "--poll-floor";

struct Options {
    QString program;
    int items = historycorpus::itemCount;
    QString app;
    double idleSeconds = 60;
    QString cores = u"0,1"_s;
    QString corpus;
    bool seedOnly = false;
    int firstShows = 0;
};

std::optional<Options> parse(const QStringList &arguments)
{
    Options options;
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        const QString &name = arguments.at(i);
        const QString &value = arguments.at(i + 1);
        if (name == u"--program")
            options.program = value;
        else if (name == u"--items")
            options.items = value.toInt();
        else if (name == u"--app")
            options.app = value;
        else if (name == u"--idle-seconds")
            options.idleSeconds = value.toDouble();
        else if (name == u"--cores")
            options.cores = value;
        else if (name == u"--corpus")
            options.corpus = value;
        else if (name == u"--seed-only")
            options.seedOnly = value == u"yes";
        else if (name == u"--first-shows")
            options.firstShows = value.toInt();
        else
            return std::nullopt;
    }
    if (options.program != u"ours" && options.program != u"copyq" && options.program != u"floor")
        return std::nullopt;
    // The floor has no history to be given.
    if (options.program == u"floor" && options.seedOnly)
        return std::nullopt;
    // Seeding writes our history without starting the program.
    if (options.program == u"ours" && options.app.isEmpty() && !options.seedOnly)
        return std::nullopt;
    return options;
}

// Runs a short command to its end; its standard output, or none when it failed.
std::optional<QByteArray> runTool(const QString &program, const QStringList &arguments, int seconds = 120)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(seconds * 1000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        std::fprintf(stderr, "peer_session: %s %s failed: %s\n", qPrintable(program),
                     qPrintable(arguments.join(u' ').left(80)), process.readAllStandardError().constData());
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

// The program under measurement, started pinned and quietly.
class Program {
public:
    Program(const Options &options) : m_options(options) {}
    ~Program() { stop(); }

    bool start()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        if (isOurs()) // as the session starts it at login: no window
            environment.insert(QString(kit::launch::autostartVariable), u"peer"_s);
        m_process = std::make_unique<QProcess>();
        m_process->setProcessEnvironment(environment);
        m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process->setStandardOutputFile(QProcess::nullDevice());
        m_started = appwatch::nowMs();
        // taskset runs the program in its own process, so the pid is the program's.
        m_process->start(u"taskset"_s, QStringList{u"-c"_s, m_options.cores} + command());
        return m_process->waitForStarted();
    }

    // Ends the program as the session does; how long it took to be gone, in ms.
    std::optional<double> stop()
    {
        if (!m_process || m_process->state() == QProcess::NotRunning)
            return std::nullopt;
        const double asked = appwatch::nowMs();
        ::kill(static_cast<pid_t>(pid()), SIGTERM);
        const bool gone = m_process->waitForFinished(30000);
        const double took = appwatch::nowMs() - asked;
        if (!gone) {
            m_process->kill();
            m_process->waitForFinished();
            return std::nullopt;
        }
        return took;
    }

    // Waits up to `ms` for the program to end by itself.
    bool waitGone(int ms) { return !m_process || m_process->waitForFinished(ms); }

    bool isOurs() const { return m_options.program == u"ours"; }
    qint64 pid() const { return m_process ? m_process->processId() : 0; }
    bool running() const { return m_process && m_process->state() == QProcess::Running; }
    double started() const { return m_started; }

private:
    QStringList command() const
    {
        if (isOurs())
            return {m_options.app};
        if (m_options.program == u"floor")
            return {QCoreApplication::applicationFilePath(), QString::fromLatin1(pollFloorArgument)};
        return {u"copyq"_s};
    }

    const Options &m_options;
    std::unique_ptr<QProcess> m_process;
    double m_started = 0;
};

// The quiet start until idle (appwatch::idleAfterStart), or none when the program never went
// idle within a minute.
std::optional<ProcessSample> idleAfterStart(Program &program, appwatch::XWatch &x)
{
    return appwatch::idleAfterStart(program.pid(), program.started(), x, [&program] { return program.running(); });
}

// The share of a core the program's tree spends over `seconds` in which nothing happens, in %.
double idleCpuPercent(const Program &program, appwatch::XWatch &x, double seconds)
{
    const ProcessSample start = appwatch::sample(program.pid());
    x.pump(seconds * 1000);
    const ProcessSample end = appwatch::sample(program.pid());
    return 100 * appwatch::cpuBetween(start, end) / (end.at - start.at);
}

bool seedOurs(const Options &options)
{
    const app::VaviAppIdentity identity = app::VaviAppIdentity::from(kit::BundleInfo::compiledIn());
    vavi::VaviSettings settings;
    settings.retention = vavi::VaviRetention::unlimited;
    settings.maxItems = historycorpus::itemCount;
    vavi::VaviSettingsStore::standard().save(settings);
    if (options.items == 0)
        return true;
    auto keys = std::make_shared<platform::LoginKeychainKeyStore>(identity.keychainService(),
                                                                  QString(app::VaviAppIdentity::keychainAccount));
    vavi::VaviStore store(identity.storageFolder(), keys);
    if (auto written = historycorpus::write(store, options.items); !written) {
        std::fprintf(stderr, "peer_session: %s\n", qPrintable(written.error()));
        return false;
    }
    return true;
}

// How many copies our history holds, read as the application reads it.
std::optional<qsizetype> oursHolds()
{
    const app::VaviAppIdentity identity = app::VaviAppIdentity::from(kit::BundleInfo::compiledIn());
    auto keys = std::make_shared<platform::LoginKeychainKeyStore>(identity.keychainService(),
                                                                  QString(app::VaviAppIdentity::keychainAccount));
    vavi::VaviStore store(identity.storageFolder(), keys);
    auto loaded = store.load();
    if (!loaded)
        return std::nullopt;
    return loaded->items.size();
}

// The corpus as files for CopyQ's script: one line per copy in the manifest, oldest first.
bool writeCorpusFiles(const QString &folder, int count)
{
    QDir().mkpath(folder);
    const vavi::VaviLibrary library = historycorpus::library(count);
    QFile manifest(folder + u"/manifest"_s);
    if (!manifest.open(QIODevice::WriteOnly))
        return false;
    const auto save = [&](const QString &name, const QByteArray &bytes) {
        QFile file(folder + u'/' + name);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    for (qsizetype index = library.items.size() - 1; index >= 0; --index) {
        const vavi::VaviItem &item = library.items.at(index);
        const QString name = QString::number(index);
        if (item.kind == vavi::VaviKind::image) {
            if (!save(name + u".png"_s, historycorpus::picture(static_cast<int>(index))))
                return false;
            manifest.write(name.toUtf8() + " image\n");
            continue;
        }
        if (!save(name + u".txt"_s, item.plainText().toUtf8()))
            return false;
        if (item.html) {
            if (!save(name + u".html"_s, item.html->bytes()))
                return false;
            manifest.write(name.toUtf8() + " rich\n");
        } else {
            manifest.write(name.toUtf8() + " text\n");
        }
    }
    return true;
}

// The script that gives CopyQ the corpus, 200 copies a call, newest on top.
QString copyqSeedScript(const QString &folder)
{
    return uR"(
var dir = '%1';
function bytes(name) {
    var f = new File(dir + '/' + name);
    if (!f.openReadOnly())
        throw 'cannot read ' + name;
    var b = f.readAll();
    f.close();
    return b;
}
// A newline spelled without a backslash: copyq turns the escapes of its arguments into characters.
var lines = str(bytes('manifest')).split(String.fromCharCode(10));
var batch = [];
function flush() {
    batch.reverse();
    write(0, batch);
    batch = [];
}
for (var i = 0; i < lines.length; ++i) {
    var parts = lines[i].split(' ');
    if (parts.length < 2)
        continue;
    var item = {};
    if (parts[1] == 'image') {
        item['image/png'] = bytes(parts[0] + '.png');
    } else {
        item['text/plain'] = bytes(parts[0] + '.txt');
        if (parts[1] == 'rich')
            item['text/html'] = bytes(parts[0] + '.html');
    }
    batch.push(item);
    if (batch.length == 200)
        flush();
}
if (batch.length > 0)
    flush();
size()
)"_s.arg(folder);
}

// Starts CopyQ in this home, gives it its settings and (when `items`) the corpus, and ends it.
bool seedCopyq(const Options &options, Program &program)
{
    if (!program.start())
        return false;
    // The server answers once it is up.
    bool up = false;
    for (int attempt = 0; attempt < 100 && !up; ++attempt) {
        up = runTool(u"copyq"_s, {u"eval"_s, u"1"_s}, 10).has_value();
        if (!up)
            QThread::msleep(200);
    }
    if (!up)
        return false;
    const QString shortcut =
        uR"(setCommands([{name: 'Show/hide', cmd: 'copyq: toggle()', isGlobalShortcut: true, globalShortcuts: ['meta+ctrl+v']}]))"_s;
    if (!runTool(u"copyq"_s, {u"config"_s, u"maxitems"_s, u"10000"_s}) ||
        !runTool(u"copyq"_s, {u"config"_s, u"hide_main_window"_s, u"true"_s}) ||
        !runTool(u"copyq"_s, {u"eval"_s, shortcut}))
        return false;
    if (options.items > 0) {
        const QString folder = options.corpus.isEmpty() ? QDir::homePath() + u"/corpus"_s : options.corpus;
        if (!QFile::exists(folder + u"/manifest"_s) && !writeCorpusFiles(folder, options.items))
            return false;
        const std::optional<QByteArray> held = runTool(u"copyq"_s, {u"eval"_s, copyqSeedScript(folder)}, 900);
        if (!held || held->trimmed().toInt() < options.items) {
            std::fprintf(stderr, "peer_session: CopyQ holds %s copies after seeding\n",
                         held ? held->trimmed().constData() : "no");
            return false;
        }
    }
    runTool(u"copyq"_s, {u"exit"_s}, 60);
    return program.waitGone(60000);
}

std::optional<qsizetype> copyqHolds()
{
    const std::optional<QByteArray> size = runTool(u"copyq"_s, {u"size"_s}, 30);
    if (!size)
        return std::nullopt;
    return size->trimmed().toLongLong();
}

QString watchedName(const Options &options)
{
    return options.program == u"ours" ? u"pellmar"_s : u"copyq"_s;
}

// The ready RSS of the program over an empty history, in MB: 5 s after it went idle.
std::optional<double> emptyReadyRss(const Options &options, const QString &root)
{
    freshHome(root + u"/empty"_s);
    Options empty = options;
    empty.items = 0;
    Program program(empty);
    if (empty.program == u"ours" ? !seedOurs(empty) : !seedCopyq(empty, program))
        return std::nullopt;
    appwatch::XWatch x(watchedName(options).toUtf8());
    if (!program.start() || !idleAfterStart(program, x))
        return std::nullopt;
    x.pump(afterIdleMs);
    const double rss = static_cast<double>(appwatch::sample(program.pid()).residentKb) / 1024;
    program.stop();
    return rss;
}

struct ShowFigures {
    double firstDrawMs = -1;
    double settledMs = -1;
    // The CPU the program's tree spent from the chord until the first drawing was seen.
    double firstDrawCpuMs = -1;
};

// The panel chord until the first drawing and until nothing was drawn for 100 ms.
std::optional<ShowFigures> show(appwatch::XWatch &x, qint64 pid)
{
    const ProcessSample before = appwatch::sample(pid);
    const double pressed = appwatch::nowMs();
    if (!x.type({superLeft, controlLeft, letterV}))
        return std::nullopt;
    const std::optional<double> first = x.nextDrawing(30);
    if (!first)
        return std::nullopt;
    const double firstCpu = appwatch::cpuBetween(before, appwatch::sample(pid));
    const std::optional<double> last = x.lastDrawingBeforeQuiet(settledQuietMs, 20);
    return ShowFigures{*first - pressed, (last ? *last : *first) - pressed, firstCpu};
}

// Types `word` into the open window letter by letter, adding each key's figures to the lists.
void typeWord(appwatch::XWatch &x, qint64 pid, QStringView word, std::vector<double> &settles, std::vector<double> &cpus)
{
    for (const QChar letter : word) {
        const appwatch::Keystroke key =
            appwatch::typeKey(x, pid, static_cast<xcb_keysym_t>(letter.unicode()), appwatch::keySettleQuietMs);
        settles.push_back(key.settledMs);
        cpus.push_back(key.cpuMs);
    }
}

// Closes the panel as a user does. With a search typed, either program's first Escape clears
// it and only a second one hides the window; CopyQ is asked besides whether it still shows.
void hide(appwatch::XWatch &x, const Options &options)
{
    x.type({escape});
    x.lastDrawingBeforeQuiet(500, 10);
    x.type({escape});
    x.lastDrawingBeforeQuiet(500, 10);
    if (options.program == u"copyq" && runTool(u"copyq"_s, {u"visible"_s}, 30).value_or(QByteArray()).trimmed() == "true") {
        x.type({escape});
        x.lastDrawingBeforeQuiet(500, 10);
    }
}

int measure(const Options &options)
{
    // Scratch lives in the user's runtime folder, never in a shared temp folder.
    QTemporaryDir root(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + u"/peer-XXXXXX"_s);
    QJsonObject figures{{u"program"_s, options.program}, {u"items"_s, options.items}};
    const auto fail = [&](const char *why) {
        figures.insert(u"error"_s, QString::fromLatin1(why));
        std::printf("%s\n", QJsonDocument(figures).toJson(QJsonDocument::Compact).constData());
        return 1;
    };

    if (const std::optional<double> rss = emptyReadyRss(options, root.path()))
        figures.insert(u"rss_empty_MB"_s, *rss);

    freshHome(root.path() + u"/full"_s);
    Program program(options);
    if (options.program == u"ours" ? !seedOurs(options) : !seedCopyq(options, program))
        return fail("the history could not be given");
    appwatch::XWatch x(watchedName(options).toUtf8());
    if (!x.ready())
        return fail("no X display with XTest and DAMAGE");
    if (!program.start())
        return fail("the program did not start");
    // A program that never goes idle by that rule (on a busy machine a poll's wake-ups alone can
    // break it) is still measured from the minute's end on: the row says it, the others stand.
    const std::optional<ProcessSample> idle = idleAfterStart(program, x);
    if (!program.running())
        return fail("the program ended before it went idle");
    if (idle)
        figures.insert(u"quiet_start_to_idle_ms"_s, idle->at - program.started());
    else
        figures.insert(u"note"_s, u"never went idle within a minute of its start"_s);
    const double readyAt = idle ? idle->at : appwatch::nowMs();

    x.pump(std::max(0.0, afterIdleMs - (appwatch::nowMs() - readyAt)));
    figures.insert(u"rss_ready_MB"_s, static_cast<double>(appwatch::sample(program.pid()).residentKb) / 1024);

    figures.insert(u"idle_cpu_percent"_s, idleCpuPercent(program, x, options.idleSeconds));

    // A new copy from another program: the clipboard's owner sees the reads.
    const double owned = x.ownClipboard("a new copy for the peer harness");
    x.pump(3000);
    const std::vector<double> &requests = x.clipboardRequests();
    if (!requests.empty()) {
        figures.insert(u"copy_first_request_ms"_s, requests.front() - owned);
        figures.insert(u"copy_last_request_ms"_s, requests.back() - owned);
    }

    const std::optional<ShowFigures> first = show(x, program.pid());
    if (!first)
        return fail("the panel chord drew nothing");
    figures.insert(u"show_first_draw_ms"_s, first->firstDrawMs);
    figures.insert(u"show_first_draw_cpu_ms"_s, first->firstDrawCpuMs);
    figures.insert(u"show_first_settled_ms"_s, first->settledMs);
    x.pump(1000);
    figures.insert(u"rss_panel_MB"_s, static_cast<double>(appwatch::sample(program.pid()).residentKb) / 1024);

    // Every show types a word of its own: the first show's, then each later one's.
    std::vector<double> settles;
    std::vector<double> cpus;
    typeWord(x, program.pid(), typedWords.front(), settles, cpus);
    hide(x, options);

    std::vector<double> laterFirst;
    std::vector<double> laterSettled;
    static_assert(laterShows < static_cast<int>(typedWords.size()), "a word for every later show");
    for (int round = 0; round < laterShows; ++round) {
        const std::optional<ShowFigures> later = show(x, program.pid());
        if (!later)
            break;
        laterFirst.push_back(later->firstDrawMs);
        laterSettled.push_back(later->settledMs);
        typeWord(x, program.pid(), typedWords.at(static_cast<std::size_t>(round) + 1), settles, cpus);
        hide(x, options);
    }
    figures.insert(u"key_settled_p50_ms"_s, appwatch::percentile(settles, 0.5));
    figures.insert(u"key_settled_p90_ms"_s, appwatch::percentile(settles, 0.9));
    figures.insert(u"key_cpu_p50_ms"_s, appwatch::percentile(cpus, 0.5));
    // Every key's figures in the order typed: the first keys of a word search every copy and
    // the later ones narrow, so where a change helps or hurts shows key by key.
    const auto list = [](const std::vector<double> &values) {
        QJsonArray array;
        for (const double value : values)
            array.append(value);
        return array;
    };
    figures.insert(u"key_settled_ms"_s, list(settles));
    figures.insert(u"key_cpu_ms"_s, list(cpus));
    figures.insert(u"show_later_draw_ms"_s, appwatch::percentile(laterFirst, 0.5));
    figures.insert(u"show_later_settled_ms"_s, appwatch::percentile(laterSettled, 0.5));

    std::optional<qsizetype> holds;
    if (!program.isOurs())
        holds = copyqHolds();
    if (const std::optional<double> gone = program.stop())
        figures.insert(u"quit_gone_ms"_s, *gone);
    if (program.isOurs())
        holds = oursHolds();
    figures.insert(u"history_items"_s, holds ? static_cast<double>(*holds) : -1.0);
    std::printf("%s\n", QJsonDocument(figures).toJson(QJsonDocument::Compact).constData());
    return holds && *holds >= options.items ? 0 : 1;
}

// The first show alone, after each of `options.firstShows` quiet starts over one history, with
// the wait after idle that a whole session's first show has before it.
int measureFirstShows(const Options &options)
{
    QTemporaryDir root(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + u"/peer-XXXXXX"_s);
    freshHome(root.path() + u"/full"_s);
    Program seeder(options);
    if (options.program == u"ours" ? !seedOurs(options) : !seedCopyq(options, seeder))
        return 1;
    seeder.stop();
    appwatch::XWatch x(watchedName(options).toUtf8());
    int failures = 0;
    for (int launch = 0; launch < options.firstShows; ++launch) {
        QJsonObject figures{{u"program"_s, options.program}, {u"launch"_s, launch}};
        Program program(options);
        const std::optional<ProcessSample> idle = program.start() ? idleAfterStart(program, x) : std::nullopt;
        if (idle) {
            x.pump(afterIdleMs);
            if (const std::optional<ShowFigures> first = show(x, program.pid())) {
                figures.insert(u"show_first_draw_ms"_s, first->firstDrawMs);
                figures.insert(u"show_first_draw_cpu_ms"_s, first->firstDrawCpuMs);
            }
        }
        if (!figures.contains(u"show_first_draw_ms"_s)) {
            figures.insert(u"error"_s, u"no first show measured"_s);
            ++failures;
        }
        program.stop();
        std::printf("%s\n", QJsonDocument(figures).toJson(QJsonDocument::Compact).constData());
        std::fflush(stdout);
    }
    return failures == 0 ? 0 : 1;
}

// The poll floor as measured: its quiet start and its idle CPU over the same span as the others'.
int measureFloor(const Options &options)
{
    QJsonObject figures{{u"program"_s, options.program}};
    appwatch::XWatch x("peer_session");
    Program program(options);
    if (!program.start())
        figures.insert(u"error"_s, u"the poll floor did not start"_s);
    else if (const std::optional<ProcessSample> idle = idleAfterStart(program, x); !idle)
        figures.insert(u"error"_s, u"the poll floor never went idle"_s);
    else {
        figures.insert(u"quiet_start_to_idle_ms"_s, idle->at - program.started());
        x.pump(std::max(0.0, afterIdleMs - (appwatch::nowMs() - idle->at)));
        figures.insert(u"idle_cpu_percent"_s, idleCpuPercent(program, x, options.idleSeconds));
    }
    std::printf("%s\n", QJsonDocument(figures).toJson(QJsonDocument::Compact).constData());
    return figures.contains(u"error"_s) ? 1 : 0;
}

// The poll floor's own process: Qt's event loop on the X display and the application's poll,
// through the application's scheduler, with nothing behind it.
int runPollFloor(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    const platform::SystemClock clock;
    kit::TimerScheduler scheduler(clock);
    const kit::ScheduledWork poll =
        scheduler.every(app::AppDelegate::pollInterval, &application, [] {}, app::AppDelegate::pollTolerance);
    return QGuiApplication::exec();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], pollFloorArgument) == 0)
        return runPollFloor(argc, argv);
    QCoreApplication application(argc, argv);
    const std::optional<Options> options = parse(QCoreApplication::arguments());
    if (!options) {
        std::fprintf(stderr, "usage: peer_session --program ours|copyq|floor --items N [--app PATH] [--idle-seconds S] "
                             "[--cores LIST] [--corpus DIR] [--seed-only yes] [--first-shows N]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "peer_session: runs inside a session of bench/peer/run-peer\n");
        return 2;
    }
    if (options->seedOnly) {
        Program program(*options);
        return (options->program == u"ours" ? seedOurs(*options) : seedCopyq(*options, program)) ? 0 : 1;
    }
    if (options->program == u"floor")
        return measureFloor(*options);
    return options->firstShows > 0 ? measureFirstShows(*options) : measure(*options);
}
