#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

namespace kit {

// What the about widget says of the computer: its model, its processor and its system.
struct MacAbout {
    // The model name; "Computer" when the firmware names none.
    QString model = QStringLiteral("Computer");
    std::optional<QString> chip;
    QString system;
    // The firmware calls the case a portable one (laptop, notebook, convertible …).
    bool isPortable = false;

    // Reads the running system's facts (under "/"). Nothing fails: each missing fact takes its
    // fallback. Reads a few small files on the caller's thread.
    static MacAbout current();
    // The same under another root folder, which holds etc/, proc/ and sys/ as a system does.
    static MacAbout read(const QString &root);

    // The model and processor of a hardware report in JSON: the first entry of its
    // "SPHardwareDataType" list, "machine_name" for the model and "chip_type", else
    // "cpu_type", for the processor; each trimmed of spaces and tabs, an empty one absent.
    static std::pair<std::optional<QString>, std::optional<QString>> parse(QByteArrayView bytes);

    // The name of the symbol drawn for the computer: a laptop for a portable case, else by
    // the model's name.
    QString symbol() const;
    static QString symbol(QStringView model);

    // "macOS 14.5", with ".1" when the patch number is above zero.
    static QString systemText(int major, int minor, int patch);

    friend bool operator==(const MacAbout &, const MacAbout &) = default;
};

} // namespace kit
