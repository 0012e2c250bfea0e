#pragma once

#include <QProcess>
#include <QStringList>

#include <chrono>
#include <optional>

// Another application for the X11 tests: the helper x11_paste_target, which maps one window
// and prints each key press that reaches it and each paste it converts; or another helper that
// prints "ready 0x<window>" once mapped, such as x11_drop_target.
class PasteTarget {
public:
    // `options` go to the helper as they stand; `display` overrides $DISPLAY when given.
    explicit PasteTarget(QStringList options = {}, const QString &display = {},
                         QString helper = QStringLiteral("x11_paste_target"));
    ~PasteTarget();
    PasteTarget(const PasteTarget &) = delete;
    PasteTarget &operator=(const PasteTarget &) = delete;

    // Starts the helper and waits until its window is mapped; false when it does not come up.
    bool start();
    // Ends the helper and waits until it has gone (its process is reaped).
    void stop();

    quint32 window() const { return m_window; }
    // Asks the window manager, through xdotool, to activate or to minimise the window, and waits
    // until it has; false when that fails.
    bool activate() const;
    bool minimise() const;
    qint32 pid() const { return qint32(m_process.processId()); }

    // Every line printed after "ready", up to now, after letting the event loop run for `settle`.
    QStringList output(std::chrono::milliseconds settle = std::chrono::milliseconds(300));
    // Waits up to `timeout` for a line starting with `prefix`.
    bool waitForLine(const QString &prefix, std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));

private:
    void readLines();

    QStringList m_options;
    QString m_display;
    QString m_helper;
    QProcess m_process;
    quint32 m_window = 0;
    QByteArray m_pending;
    QStringList m_lines;
};

// Holds keys down through xdotool ("shift", "alt+shift") for its lifetime, so that a failed
// check cannot leave them held for the tests after it.
class HeldKeys {
public:
    explicit HeldKeys(const char *keys);
    ~HeldKeys();
    HeldKeys(const HeldKeys &) = delete;
    HeldKeys &operator=(const HeldKeys &) = delete;

    // Whether the keys went down; true when none were asked for.
    bool isHeld() const { return m_held; }

private:
    QString m_keys;
    bool m_held = true;
};

// Runs a program to the end and gives its standard output, trimmed; none when it fails.
std::optional<QString> runTool(const QString &program, const QStringList &arguments, const QString &display = {});
