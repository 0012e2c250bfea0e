#include "kit/system/LaunchReason.h"

#include <QDateTime>
#include <QVariant>

namespace kit::launch {

namespace {

// The mark is stored as a date value; anything else under the key (a text or a number written
// by hand or by an older build) is no mark.
std::optional<Date> relaunchMark(const UserDefaults &defaults)
{
    const QVariant stored = defaults.value(relaunchMarkKey);
    if (stored.typeId() != QMetaType::QDateTime)
        return std::nullopt;
    const QDateTime date = stored.toDateTime();
    if (!date.isValid())
        return std::nullopt;
    return Date::fromDateTime(date);
}

} // namespace

LaunchReason detect(LoginItem loginItem, UserDefaults &defaults, Date now, const QProcessEnvironment &environment,
                    ConsoleLogin &consoleLogin)
{
    const std::optional<Date> mark = relaunchMark(defaults);
    defaults.remove(relaunchMarkKey);
    defaults.sync();
    return decide(launchEvent(environment), mark, loginItem, consoleLogin.consoleLoginDate(), now);
}

LaunchReason decide(LaunchEvent event, std::optional<Date> relaunchMark, LoginItem loginItem,
                    std::optional<Date> consoleLogin, Date now)
{
    // Written as positive tests so that an age that is not a number fails them all.
    if (relaunchMark) {
        const double age = now.secondsSince(*relaunchMark);
        if (age >= -relaunchFutureTolerance && age < relaunchWindow)
            return LaunchReason::relaunch;
    }
    if (event == LaunchEvent::loginItem)
        return LaunchReason::login;
    if (loginItem == LoginItem::enabled && consoleLogin) {
        const double sinceLogin = now.secondsSince(*consoleLogin);
        if (sinceLogin >= 0 && sinceLogin < loginWindow)
            return LaunchReason::login;
    }
    return LaunchReason::opened;
}

void markRelaunch(UserDefaults &defaults, Date date)
{
    defaults.setValue(relaunchMarkKey, date.toDateTime());
    defaults.sync();
}

QProcessEnvironment takeLaunchEnvironment()
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    qunsetenv(autostartVariable.data());
    return environment;
}

LaunchEvent launchEvent(const QProcessEnvironment &environment)
{
    return environment.value(autostartVariable).isEmpty() ? LaunchEvent::ordinary : LaunchEvent::loginItem;
}

bool launchArgumentFlag(const QStringList &arguments, const QString &name)
{
    const QString option = u'-' + name;
    const qsizetype at = arguments.lastIndexOf(option);
    if (at < 0 || at + 1 >= arguments.size())
        return false;
    const QString value = arguments[at + 1].toLower();
    return value == u"yes" || value == u"true" || value == u"1";
}

} // namespace kit::launch
