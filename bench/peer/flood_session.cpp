// A flood of copies while the library is open or closed, measured from outside, as bench/peer/run-flood
// runs it: inside a virtual display of its own with openbox, a session bus and a throw-away
// unlocked keyring. It gives the application a fresh HOME and XDG tree and an empty history,
// starts it as at login, opens the library by starting it a second time (as a launcher does)
// and, for "closed", closes the library again through the window manager's close request. Then
// this program, another X client, copies a new text of `--bytes` words every 1/`--rate` s for
// `--seconds` while it pings the library's window every 10 ms (_NET_WM_PING, which a Qt program
// answers from its UI thread): each answer's round trip is how long that thread left a new event
// waiting. It prints one JSON object of figures.
//
// usage: flood_session --app PATH --library open|closed [--seconds S] [--rate N] [--bytes B]
//                      [--cores LIST]
// Defaults: 20 s of ten copies of 1,000,000 bytes a second (10 MB/s), cores 0,1.
#include "bench/AppWatch.h"
#include "core/records/settings/VaviSettingsStore.h"
#include "kit/system/LaunchReason.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// How often the library's window is pinged.
constexpr double pingEveryMs = 10;

struct Options {
    QString app;
    QString library;
    double seconds = 20;
    double rate = 10;
    int bytes = 1'000'000;
    QString cores = u"0,1"_s;
};

std::optional<Options> parse(const QStringList &arguments)
{
    Options options;
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        const QString &name = arguments.at(i);
        const QString &value = arguments.at(i + 1);
        if (name == u"--app")
            options.app = value;
        else if (name == u"--library")
            options.library = value;
        else if (name == u"--seconds")
            options.seconds = value.toDouble();
        else if (name == u"--rate")
            options.rate = value.toDouble();
        else if (name == u"--bytes")
            options.bytes = value.toInt();
        else if (name == u"--cores")
            options.cores = value;
        else
            return std::nullopt;
    }
    if (options.app.isEmpty() || (options.library != u"open" && options.library != u"closed") || options.seconds <= 0
        || options.rate <= 0 || options.bytes < 100)
        return std::nullopt;
    return options;
}

// Text of words, `bytes` long, the `number`th of the flood: each differs from the others from
// its first word, so that none is taken for a copy the history already holds.
QByteArray wordText(int number, int bytes)
{
    static const QByteArrayList words{"history", "clipboard", "library", "paste", "window", "copy", "text",
                                      "search", "pinboard", "detail", "preview", "settings", "keyring"};
    QByteArray text = QByteArray("flood copy ") + QByteArray::number(number) + ' ';
    text.reserve(bytes);
    for (int i = 0; text.size() < bytes; ++i) {
        text += words.at((i * 7 + number) % words.size());
        text += i % 12 == 11 ? ".\n" : " ";
    }
    text.truncate(bytes);
    return text;
}

QProcess *startApp(const Options &options, const QStringList &arguments, bool quietly)
{
    auto *process = new QProcess;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    if (quietly) // as the session starts it at login: no window
        environment.insert(QString(kit::launch::autostartVariable), u"flood"_s);
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    // taskset runs the program in its own process, so the pid is the program's.
    process->start(u"taskset"_s, QStringList{u"-c"_s, options.cores, options.app} + arguments);
    return process;
}

int measure(const Options &options)
{
    QJsonObject figures{{u"library"_s, options.library},
                        {u"rate_per_s"_s, options.rate},
                        {u"bytes"_s, options.bytes},
                        {u"seconds"_s, options.seconds}};
    const auto fail = [&](const char *why) {
        figures.insert(u"error"_s, QString::fromLatin1(why));
        std::printf("%s\n", QJsonDocument(figures).toJson(QJsonDocument::Compact).constData());
        return 1;
    };
    // Scratch lives in the user's runtime folder, never in a shared temp folder.
    QTemporaryDir root(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + u"/flood-XXXXXX"_s);
    appwatch::freshHome(root.path());
    vavi::VaviSettings settings;
    settings.retention = vavi::VaviRetention::unlimited;
    // The second start opens the library, not the welcome window.
    settings.welcomeFinished = true;
    vavi::VaviSettingsStore::standard().save(settings);

    appwatch::XWatch x("pellmar");
    if (!x.ready())
        return fail("no X display with XTest and DAMAGE");
    const std::unique_ptr<QProcess> app(startApp(options, {}, true));
    if (!app->waitForStarted())
        return fail("the application did not start");
    const qint64 pid = app->processId();
    x.pump(4000);

    const std::unique_ptr<QProcess> again(startApp(options, {}, false));
    again->waitForFinished(20000);
    std::vector<xcb_window_t> windows;
    for (int wait = 0; wait < 200 && windows.empty(); ++wait) {
        x.pump(100);
        windows = x.windowsOf(pid);
    }
    if (windows.empty())
        return fail("the library did not open");
    const xcb_window_t library = windows.front();
    figures.insert(u"window"_s, QString::fromUtf8(x.titleOf(library)));
    x.pump(2000);
    if (options.library == u"closed") {
        x.close(library);
        x.pump(1500);
        if (!x.windowsOf(pid).empty())
            return fail("the library did not close");
    }
    x.ping(library);
    x.pump(1000);
    if (x.pingTrips().empty())
        return fail("the library's window answers no ping");
    const std::size_t before = x.pingTrips().size();

    const double start = appwatch::nowMs();
    const double copyEvery = 1000 / options.rate;
    int copies = 0;
    int copiesRead = 0;
    double nextPing = start;
    while (appwatch::nowMs() - start < options.seconds * 1000) {
        const double now = appwatch::nowMs();
        if (now >= start + copies * copyEvery) {
            // The last copy was read when its owner was asked for it.
            copiesRead += copies > 0 && !x.clipboardRequests().empty() ? 1 : 0;
            x.ownClipboard(wordText(copies, options.bytes));
            ++copies;
        }
        if (now >= nextPing) {
            x.ping(library);
            nextPing += pingEveryMs;
        }
        x.pump(1);
    }
    copiesRead += !x.clipboardRequests().empty() ? 1 : 0;
    // The last pings' answers.
    x.pump(3000);

    const std::vector<double> trips(x.pingTrips().begin() + static_cast<std::ptrdiff_t>(before), x.pingTrips().end());
    figures.insert(u"copies"_s, copies);
    figures.insert(u"copies_read"_s, copiesRead);
    figures.insert(u"pings_answered"_s, static_cast<double>(trips.size()));
    figures.insert(u"pings_unanswered"_s, static_cast<double>(x.pingsUnanswered()));
    figures.insert(u"ping_p50_ms"_s, appwatch::percentile(trips, 0.5));
    figures.insert(u"ping_p95_ms"_s, appwatch::percentile(trips, 0.95));
    figures.insert(u"ping_p99_ms"_s, appwatch::percentile(trips, 0.99));
    figures.insert(u"ping_max_ms"_s, appwatch::percentile(trips, 1.0));
    figures.insert(u"rss_MB"_s, static_cast<double>(appwatch::sample(pid).residentKb) / 1024);

    ::kill(static_cast<pid_t>(pid), SIGTERM);
    if (!app->waitForFinished(30000))
        app->kill();
    std::printf("%s\n", QJsonDocument(figures).toJson(QJsonDocument::Compact).constData());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const std::optional<Options> options = parse(QCoreApplication::arguments());
    if (!options) {
        std::fprintf(stderr, "usage: flood_session --app PATH --library open|closed [--seconds S] [--rate N] "
                             "[--bytes B] [--cores LIST]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "flood_session: runs inside a session of bench/peer/run-flood\n");
        return 2;
    }
    return measure(*options);
}
