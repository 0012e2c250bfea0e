// A process sharing a counter document with the test that starts it.
//   shared_counter increment <folder> <times>   adds one, <times> times, each in its own update
//   shared_counter listen <folder> <target>     prints "ready", then waits until a change
//                                               notification brings in the value <target>
//   shared_counter todos <folder> <times>       adds the to-dos "<pid>-1" … "<pid>-<times>" to one
//                                               shared list, each in its own update
//   shared_counter notes <folder> <parity>      writes the texts "<parity>-1" … "<parity>-50" to one
//                                               shared note, the i-th as an edit made at 1000 + 2i +
//                                               <parity> (0 or 1), so two of them cross their edit times
//   shared_counter shelf <folder> <n>           prepares the shared shelf with older data of the source
//                                               "ostrel" holding one item "/earlier/<pid>", and prints
//                                               how many items it merged
//   shared_counter timers <folder> <n>          opens the shared timers as the widget application, which
//                                               imports its older timers from its own defaults once
//   shared_counter focus <folder> <n>           records, as the application "app.orlanthe.<n-th letter>",
//                                               a pomodoro run that finished <n> focus sessions of 25
//                                               minutes today into the shared focus days
//   shared_counter keepawake <folder> <n>       prints "ready", waits for a keep-awake session started
//                                               elsewhere, prints "seen <mode>", stops it and exits
//   shared_counter camera <folder> <n>          holds the camera as "brisane", prints "holding" and
//                                               renews the claim until it is killed
#include "kit/documents/common/SharedDocument.h"
#include "kit/documents/common/SharedFolder.h"
#include "kit/documents/timers/OpenSharedTimers.h"
#include "kit/documents/shelf/PrepareShelf.h"
#include "kit/documents/notes/SharedNotes.h"
#include "kit/documents/todos/SharedToDos.h"
#include "kit/documents/common/DayStamp.h"
#include "kit/documents/focus/SharedFocusDays.h"
#include "kit/concurrency/TimerScheduler.h"
#include "kit/files/UserDefaults.h"
#include "kit/foundation/ClockChangesWatch.h"
#include "kit/system/PellmarActivity.h"
#include "kit/widgets/focus/FamilyCamera.h"
#include "kit/widgets/focus/FocusDaysRecorder.h"
#include "kit/widgets/focus/KeepAwakeShare.h"
#include "platform/dbus/DesktopFamilyApp.h"
#include "platform/SystemClock.h"
#include "platform/dbus/DBusNotificationCenter.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 4)
        return 2;
    const QString mode = arguments.at(1);
    const kit::SharedFolder folder{.base = arguments.at(2), .namespaceName = std::nullopt};
    const qint64 number = arguments.at(3).toLongLong();

    platform::DBusNotificationCenter center;
    platform::SystemClock clock;
    if (mode == u"todos") {
        kit::SharedDocument<kit::SharedToDos> todos(folder, QString(kit::SharedToDos::name), kit::SharedToDos{}, center, clock);
        const QUuid list = QUuid::fromString(QStringLiteral("7D0D0000-0000-4000-8000-000000000001"));
        for (qint64 i = 1; i <= number; ++i) {
            const QString title = QString::number(QCoreApplication::applicationPid()) + u'-' + QString::number(i);
            const QUuid item = clock.newID();
            // The other writer may hold the lock past one update's patience on a busy machine;
            // a refused update wrote nothing, and the item's id keeps a retry from adding twice.
            std::expected<void, kit::SharedDocumentError> added;
            for (int attempt = 0; attempt < 20; ++attempt) {
                added = todos.update([&](kit::SharedToDos &value) {
                    value.modifyList(list, [&](kit::SharedToDoList &todo) { todo.add(title, item); });
                });
                if (added)
                    break;
            }
            if (!added) {
                std::fprintf(stderr, "%s\n", qPrintable(kit::describe(added.error())));
                return 1;
            }
        }
        return 0;
    }
    if (mode == u"notes") {
        kit::SharedDocument<kit::SharedNotes> notes(folder, QString(kit::SharedNotes::name), kit::SharedNotes{}, center, clock);
        const QUuid note = QUuid::fromString(QStringLiteral("0DE00000-0000-4000-8000-000000000001"));
        for (qint64 i = 1; i <= 50; ++i) {
            const QString text = QString::number(number) + u'-' + QString::number(i);
            const kit::Date edit{1000.0 + 2.0 * static_cast<double>(i) + static_cast<double>(number)};
            std::expected<void, kit::SharedDocumentError> written = std::unexpected(kit::SharedDocumentError{});
            // As for the to-dos: a refused update wrote nothing and may simply be run again.
            for (int attempt = 0; attempt < 20 && !written.has_value(); ++attempt)
                written = notes.update([&](kit::SharedNotes &value) { value.setText(text, note, edit, clock.now()); });
            if (!written) {
                std::fprintf(stderr, "%s\n", qPrintable(kit::describe(written.error())));
                return 1;
            }
        }
        return 0;
    }
    if (mode == u"shelf") {
        kit::SharedDocument<kit::SharedShelf> shelf(folder, QString(kit::SharedShelf::name), kit::SharedShelf{}, center, clock);
        const QString path = u"/earlier/"_s + QString::number(QCoreApplication::applicationPid());
        const auto merged = kit::prepareShelf(shelf, QString(kit::SharedShelf::ostrelSource),
                                              kit::ShelfBoot{.time = kit::Date{1000}, .session = u"S"_s}, [&] {
                                                  return std::optional<kit::SharedShelf::Earlier>(
                                                      {.items = {{.id = clock.newID(), .name = u"x"_s, .path = path}},
                                                       .keepsAfterRestart = std::nullopt});
                                              });
        if (!merged) {
            std::fprintf(stderr, "%s\n", qPrintable(kit::describe(merged.error())));
            return 1;
        }
        std::printf("%lld\n", static_cast<long long>(merged->size()));
        return 0;
    }
    if (mode == u"timers") {
        const kit::UserDefaults own(QString(kit::OstrelWidgetRecord::domain));
        const auto timers = kit::openSharedTimers(folder, center, clock, kit::SharedTimers::App::ostrel, own);
        if (!timers->value().imported.contains(u"app.orlanthe.ostrel"_s)) {
            std::fprintf(stderr, "not imported\n");
            return 1;
        }
        return 0;
    }
    if (mode == u"focus") {
        kit::ClockChangesWatch clockChanges;
        kit::TimerScheduler scheduler(clock);
        kit::PellmarActivity activity({}, scheduler);
        kit::UserDefaults defaults = kit::UserDefaults::atPath(folder.base + u"/focus-"_s + QString::number(number) + u".conf"_s);
        kit::PomodoroEngine engine(defaults, u"runs"_s, clock, scheduler, activity, clockChanges);
        kit::SharedDocument<kit::SharedFocusDays> days(folder, QString(kit::SharedFocusDays::documentName),
                                                       kit::SharedFocusDays{}, center, clock);
        const QString identifier = u"app.orlanthe."_s + QChar(u'a' + static_cast<char16_t>(number - 1));
        const kit::FocusDaysRecorder recorder(engine, days, identifier, clock);
        kit::PomodoroRun run = kit::PomodoroRun::make({});
        for (qint64 i = 0; i < number; ++i)
            run.record({.end = clock.now(), .minutes = 25}, clock.now(), kit::DayStamp::systemZone());
        engine.setRuns({{clock.newID(), run}});
        const kit::SharedFocusDays::Total total = days.value().total(run.day.value_or(QString()));
        return total.rounds >= number ? 0 : 1;
    }
    if (mode == u"keepawake") {
        kit::ClockChangesWatch clockChanges;
        kit::TimerScheduler scheduler(clock);
        kit::PellmarActivity activity({}, scheduler);
        const platform::DesktopFamilyApp family(QDBusConnection::sessionBus());
        kit::SharedDocument<kit::SharedKeepAwake> document(folder, QString(kit::SharedKeepAwake::documentName),
                                                           kit::SharedKeepAwake{}, center, clock);
        kit::KeepAwakeShare share(document, clock, [&clock] { return kit::SharedKeepAwake::currentBootTime(clock.now()); },
                                  family, scheduler, clockChanges, activity);
        share.setOnChange([&share](const std::optional<kit::SharedKeepAwake::Session> &session) {
            if (!session)
                return;
            std::printf("seen %s\n", qPrintable(kit::SharedKeepAwake::modeText(session->mode)));
            std::fflush(stdout);
            // Once this call is over: the share is still telling its owner.
            QTimer::singleShot(0, &share, [&share] {
                share.stop();
                QCoreApplication::exit(share.session() ? 1 : 0);
            });
        });
        QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(1); });
        std::printf("ready\n");
        std::fflush(stdout);
        return app.exec();
    }
    if (mode == u"camera") {
        kit::TimerScheduler scheduler(clock);
        kit::FamilyCamera camera(folder, center, clock, scheduler);
        camera.hold(QString(kit::FamilyCameraUse::siblingClaimant));
        std::printf("holding\n");
        std::fflush(stdout);
        return app.exec();
    }
    kit::SharedDocument<qint64> counter(folder, QStringLiteral("counter"), 0, center, clock);

    if (mode == u"increment") {
        for (qint64 i = 0; i < number; ++i)
            counter.update([](qint64 &value) { ++value; });
        return 0;
    }
    if (mode != u"listen")
        return 2;
    int reloads = 0;
    counter.setOnChange([&](const qint64 &, const qint64 &after) {
        ++reloads;
        if (after == number) {
            std::printf("seen %lld after %d changes\n", static_cast<long long>(after), reloads);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        }
    });
    QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(1); });
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
