#pragma once

#include <QLocale>
#include <QString>

namespace kit {

// The grades and value texts of a Wi-Fi signal.
namespace WiFiSignalText {

// 4 bars above −56 dBm, 3 down to −65, 2 down to −75, else 1.
int bars(int rssi);
QString quality(int rssi);
bool isWeak(int rssi);

QString rssi(int rssi, const QLocale &locale);
QString signalToNoise(int rssi, int noise, const QLocale &locale);
// "867 Mbps" below 1000, "1.2 Gbps" or "2 Gbps" from 1000 on.
QString rate(double megabitsPerSecond, const QLocale &locale);

} // namespace WiFiSignalText

} // namespace kit
