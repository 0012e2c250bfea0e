#pragma once

#include "kit/widgets/aiusage/AIUsageHome.h"

#include "tests/support/TestEnvironment.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <sys/stat.h>
#include <sys/time.h>

// A home folder of the usage tests' own, below the temporary HOME: the AI tools' files are
// written into it by the tests, and the readers are pointed at it.
struct UsageHomeTree {
    kit::AIUsageHome places;

    UsageHomeTree()
    {
        const QString root = testenv::freshFolder(QStringLiteral("usage-home"));
        places.home = root + QStringLiteral("/home");
        places.applicationSupport = root + QStringLiteral("/home/.local/share");
        QDir().mkpath(places.home);
    }

    QString path(const QString &relative) const { return places.path(relative); }

    // Writes a file below the home folder, making its folders.
    QString write(const QString &relative, const QByteArray &bytes) const
    {
        const QString full = path(relative);
        testenv::writeFile(full, bytes);
        return full;
    }

    static bool append(const QString &full, const QByteArray &bytes)
    {
        QFile file(full);
        return file.open(QIODevice::Append) && file.write(bytes) == bytes.size();
    }

    // Sets a file's modification time, in seconds since 1970.
    static bool setModified(const QString &full, double unixSeconds)
    {
        timeval times[2];
        const auto whole = static_cast<time_t>(unixSeconds);
        times[0] = timeval{whole, static_cast<suseconds_t>((unixSeconds - static_cast<double>(whole)) * 1e6)};
        times[1] = times[0];
        return ::utimes(full.toUtf8().constData(), times) == 0;
    }
};
