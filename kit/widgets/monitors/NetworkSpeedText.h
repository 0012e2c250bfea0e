#pragma once

#include <QLocale>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace kit {

// A throughput as a network widget shows it, in decimal units: "1.2" "KB/s", "100" "KB/s",
// "1.0" "MB/s". A rate that is negative or not finite reads as 0.
namespace NetworkSpeedText {

// The value text and the unit text.
std::pair<QString, QString> parts(double bytesPerSecond, const QLocale &locale);
QString text(double bytesPerSecond, const QLocale &locale);
// The widest value text, to size a label by.
inline QString sizingText()
{
    return QStringLiteral("000");
}

} // namespace NetworkSpeedText

// The top of a throughput graph's scale: the largest finite sample of any series, but never
// below a floor that keeps a quiet line from filling the graph.
namespace NetworkGraphScale {

constexpr double floor = 20000.0;
double top(const std::vector<std::vector<std::optional<double>>> &series);

} // namespace NetworkGraphScale

} // namespace kit
