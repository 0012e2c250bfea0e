#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace kit::Hwmon {

// One temperature input of a hwmon chip: temp<index>_input, with its label when it has one.
struct Temperature {
    int index = 0;
    std::optional<QString> label;
    QString inputPath;
    friend bool operator==(const Temperature &, const Temperature &) = default;
};

// One folder of /sys/class/hwmon: the driver's name, its temperature inputs and the indices
// of its fan<index>_input files, both in index order.
struct Chip {
    QString path;
    QString name;
    QList<Temperature> temperatures;
    QList<int> fans;
};

// The folder of the chips under `root`: <root>/sys/class/hwmon.
QString classFolder(const QString &root);

// The chips under `root` (the system's root, "/" outside tests), in the order of their
// folders' numbers. Nothing is written; a folder that vanishes meanwhile is left out.
QList<Chip> chips(const QString &root);

// A temperature input's value in degrees Celsius (the kernel gives millidegrees).
std::optional<double> celsius(const QString &inputPath);
// A chip's attribute as a plain number ("fan1_input", "fan1_max" …).
std::optional<double> number(const Chip &chip, const QString &attribute);

} // namespace kit::Hwmon
