#pragma once

#include <QProcess>
#include <QString>

// An X server of a test's own, with no window manager: nothing sets the EWMH root properties
// unless the test does. Its one screen is `screen` ("WIDTHxHEIGHTxDEPTH").
class BareXServer {
public:
    explicit BareXServer(const QString &screen = QStringLiteral("640x480x24"));
    ~BareXServer();
    BareXServer(const BareXServer &) = delete;
    BareXServer &operator=(const BareXServer &) = delete;

    // ":N", or empty when the server did not start.
    const QString &display() const { return m_display; }

private:
    QProcess m_process;
    QString m_display;
};
