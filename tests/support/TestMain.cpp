#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdlib>
#include <ctime>

namespace {

// Points HOME and the XDG folders into a temporary tree so a test can never read or write
// the user's own history, settings or shared documents.
void pinEnvironment(const QTemporaryDir &root)
{
    const QString base = root.path();
    const auto set = [&](const char *name, const QString &sub) {
        const QString path = base + sub;
        QDir().mkpath(path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(name, path.toLocal8Bit());
    };
    set("HOME", QStringLiteral("/home"));
    set("XDG_DATA_HOME", QStringLiteral("/home/.local/share"));
    set("XDG_CONFIG_HOME", QStringLiteral("/home/.config"));
    set("XDG_CACHE_HOME", QStringLiteral("/home/.cache"));
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        set("XDG_RUNTIME_DIR", QStringLiteral("/runtime"));
    qputenv("TZ", "UTC");
    tzset();
    qputenv("LC_ALL", "C.UTF-8");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/pellmar-test-XXXXXX"));
    if (!root.isValid())
        return 2;
    pinEnvironment(root);
    QGuiApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    return RUN_ALL_TESTS();
}
