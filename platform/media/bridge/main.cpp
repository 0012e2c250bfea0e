#include "platform/media/bridge/MprisBridge.h"

#include <QCoreApplication>

#include <memory>

using namespace Qt::StringLiterals;

// The media bridge the now-playing monitor starts: see MprisBridge. Exit 3: no session bus.
// Exit 2: a one-shot form without its value.
//   (no option)            the players, following them; commands on standard input
//   --system | --query     the current player, following it or once
//   --command N | --seek S carries one command to the current player and ends
//   --player P --command N | --seek S | --fields   the same for the player P, or its fields
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const auto valueOf = [&arguments](const QString &option) -> std::optional<QString> {
        const qsizetype at = arguments.indexOf(option);
        if (at < 0)
            return std::nullopt;
        return at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
    };
    using OneShot = platform::MprisBridge::OneShot;
    std::optional<OneShot> once;
    const QString player = valueOf(u"--player"_s).value_or(QString());
    if (const auto number = valueOf(u"--command"_s))
        once = OneShot{OneShot::Kind::command, player, *number};
    else if (const auto seconds = valueOf(u"--seek"_s))
        once = OneShot{OneShot::Kind::seek, player, *seconds};
    else if (arguments.contains(u"--fields"_s))
        once = OneShot{OneShot::Kind::fields, player, {}};
    if (once && (once->value.isEmpty() && once->kind != OneShot::Kind::fields))
        return 2;
    if (once && once->kind == OneShot::Kind::fields && player.isEmpty())
        return 2;

    auto mode = platform::MprisBridge::Mode::players;
    if (arguments.contains(u"--system"_s))
        mode = platform::MprisBridge::Mode::system;
    else if (arguments.contains(u"--query"_s))
        mode = platform::MprisBridge::Mode::query;
    const auto bridge = once ? std::make_unique<platform::MprisBridge>(*once) : std::make_unique<platform::MprisBridge>(mode);
    if (!bridge->start())
        return 3;
    return QCoreApplication::exec();
}
