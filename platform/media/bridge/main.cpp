#include "platform/media/bridge/MprisBridge.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

// The media bridge the now-playing monitor starts: see MprisBridge. Exit 3: no session bus.
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    auto mode = platform::MprisBridge::Mode::players;
    if (arguments.contains(u"--system"_s))
        mode = platform::MprisBridge::Mode::system;
    else if (arguments.contains(u"--query"_s))
        mode = platform::MprisBridge::Mode::query;
    platform::MprisBridge bridge(mode);
    if (!bridge.start())
        return 3;
    return QCoreApplication::exec();
}
