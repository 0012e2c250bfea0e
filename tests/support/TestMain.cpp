#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QLocale>
#include <QTemporaryDir>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <unistd.h>

namespace {

// Text is laid out with DejaVu alone, which the project installs, whatever else the machine has:
// a text that fits, or two that do not overlap, must not depend on which other fonts a machine
// happens to carry. The system's rules still apply (which family "Sans Serif" means, hinting),
// so the fonts chosen are the ones the machine would choose among these; the system's cache of
// the folder is read where it is current, and anything new is cached in the tree.
void pinFonts(const QString &root)
{
    const QString config = root + QStringLiteral("/fonts.conf");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QStringLiteral(R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir>%1/fontconfig-cache</cachedir>
</fontconfig>
)").arg(root.toHtmlEscaped()).toUtf8());
    file.close();
    qputenv("FONTCONFIG_FILE", QFile::encodeName(config));
}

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
    pinFonts(base);
    qputenv("TZ", "UTC");
    tzset();
    qputenv("LC_ALL", "C.UTF-8");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The tests of a suite (and of a plain batch of suites) share a process, so a crash ends the
// cases after it too. The case it happened in is named on standard error before the handler
// that was there before (the sanitizer's report, or the default action) takes over.
class CrashNamer final : public ::testing::EmptyTestEventListener {
public:
    static void install()
    {
        for (std::size_t i = 0; i < signals.size(); ++i) {
            struct sigaction action {};
            action.sa_handler = &CrashNamer::onSignal;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_RESETHAND;
            sigaction(signals[i], &action, &previous[i]);
        }
        ::testing::UnitTest::GetInstance()->listeners().Append(new CrashNamer); // gtest owns it
    }

private:
    static constexpr std::array signals{SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
    static inline std::array<struct sigaction, signals.size()> previous{};
    static inline char current[512] = {};

    void OnTestStart(const ::testing::TestInfo &info) override
    {
        std::snprintf(current, sizeof current, "%s.%s", info.test_suite_name(), info.name());
    }
    void OnTestEnd(const ::testing::TestInfo &) override { current[0] = '\0'; }

    // Only async-signal-safe calls here. Returning lets a fault happen again under the handler
    // put back, and lets abort() go on to its default action.
    static void onSignal(int signal)
    {
        const auto say = [](const char *text) { (void)!write(STDERR_FILENO, text, std::strlen(text)); };
        say("\n[ CRASHED  ] ");
        say(current[0] != '\0' ? current : "outside any test case");
        say(" (SIG");
        const char *name = sigabbrev_np(signal);
        say(name != nullptr ? name : "?");
        say(")\n");
        for (std::size_t i = 0; i < signals.size(); ++i) {
            if (signals[i] == signal)
                sigaction(signal, &previous[i], nullptr);
        }
    }
};

// Icons are looked up in the tree and in the program's own resources alone: which themes a
// machine has installed (Adwaita, Breeze, none) would otherwise decide what a file or an app
// is drawn with. A test that needs a theme makes one of its own.
void pinIconThemes(const QTemporaryDir &root)
{
    QStringList paths{root.path() + QStringLiteral("/home/.local/share/icons")};
    for (const QString &path : QIcon::themeSearchPaths()) {
        if (path.startsWith(u':'))
            paths.append(path);
    }
    QIcon::setThemeSearchPaths(paths);
    QIcon::setFallbackSearchPaths({});
    QIcon::setThemeName(QStringLiteral("hicolor"));
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    CrashNamer::install();
    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/pellmar-test-XXXXXX"));
    if (!root.isValid())
        return 2;
    pinEnvironment(root);
    QGuiApplication app(argc, argv);
    pinIconThemes(root);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    return RUN_ALL_TESTS();
}
