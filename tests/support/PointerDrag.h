#pragma once

#include "tests/support/PasteTarget.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <utility>

// A drag made with the real pointer (xdotool) in another process, while the drag turns this
// process's event loop, and what it brought to the helper x11_drop_target.
namespace pointerdrag {

// What the last drop brought to x11_drop_target: each MIME type with its bytes.
using Delivery = std::map<QString, QByteArray>;

// The bytes that arrived under `format`, or "(missing)".
inline QByteArray bytesOf(const Delivery &delivery, const QString &format)
{
    const auto found = delivery.find(format);
    return found != delivery.end() ? found->second : QByteArray("(missing)");
}

// The last complete delivery in the drop target's lines.
inline std::optional<Delivery> deliveryIn(const QStringList &lines)
{
    const qsizetype drop = lines.lastIndexOf(QStringLiteral("drop"));
    if (drop < 0)
        return std::nullopt;
    Delivery delivery;
    for (qsizetype i = drop + 1; i < lines.size(); ++i) {
        if (lines[i] == QStringLiteral("end"))
            return delivery;
        const QStringList parts = lines[i].split(u' ');
        if (parts.size() >= 2 && parts[0] == QStringLiteral("data"))
            delivery[parts[1]] = QByteArray::fromHex(parts.value(2).toLatin1());
    }
    return std::nullopt;
}

// A point of an X window, in the window's own coordinates.
struct Stop {
    QString window;
    QPoint point;
};

// Presses at `from`, moves past the drag distance, follows `path` and lets go.
inline QStringList steps(const Stop &from, const QList<Stop> &path)
{
    const auto at = [](const Stop &stop) {
        return QStringList{QStringLiteral("mousemove"), QStringLiteral("--window"), stop.window,
                           QString::number(stop.point.x()), QString::number(stop.point.y()),
                           QStringLiteral("sleep"), QStringLiteral("0.2")};
    };
    QStringList all = at(from);
    all << QStringLiteral("mousedown") << QStringLiteral("1") << QStringLiteral("sleep") << QStringLiteral("0.2");
    all << at({from.window, from.point + QPoint(8, 0)}) << at({from.window, from.point + QPoint(30, 4)});
    for (const Stop &stop : path)
        all << at(stop);
    all << QStringLiteral("mouseup") << QStringLiteral("1");
    return all;
}

// Runs the pointer's `steps`, turning this process's event loop until `arrived` holds or
// `limit` has passed, then lets the pointer finish before the next drag. Whether it arrived.
inline bool run(const QStringList &pointerSteps, const std::function<bool()> &arrived, std::chrono::milliseconds limit)
{
    QProcess pointer;
    pointer.start(QStringLiteral("xdotool"), pointerSteps);
    if (!pointer.waitForStarted(5000))
        return false;
    QElapsedTimer waited;
    waited.start();
    bool ended = false;
    while (!ended && waited.elapsed() < limit.count())
        ended = arrived();
    // The drag may still be turning the loop: let the pointer finish before the next one.
    QElapsedTimer wait;
    wait.start();
    while (pointer.state() != QProcess::NotRunning && wait.elapsed() < 10000) {
        pointer.waitForFinished(50);
        QCoreApplication::processEvents();
    }
    return ended;
}

// The number of drops the drop target has finished, after letting the loop run for `settle`.
inline qsizetype dropsAt(PasteTarget &target, std::chrono::milliseconds settle)
{
    return target.output(settle).count(QStringLiteral("end"));
}

} // namespace pointerdrag
