#pragma once

#include <QDir>
#include <QLocale>
#include <QProcess>
#include <QSet>
#include <QString>

// The world every test runs in: a private HOME and XDG tree under a temporary folder,
// UTC, and the C locale. Tests never touch the user's real files.
namespace testenv {

// The temporary HOME of this test process.
QString home();

// Creates an empty folder below the temporary HOME, unique for this call.
QString freshFolder(const QString &prefix = QStringLiteral("case"));

// Where the test programs in tests/helpers are built.
QString helperPath(const QString &name);

// The permission bits of a file or folder itself (a link is not followed); -1 when it does
// not exist.
int fileMode(const QString &path);

// Reads a fixture from tests/data.
QByteArray fixture(const QString &relativePath);
// The names of the files in a folder of tests/data, in order.
QStringList fixtureNames(const QString &relativeFolder);

// Writes a scratch file whole, making its folders; false when that fails.
bool writeFile(const QString &path, const QByteArray &bytes);
// A scratch file's bytes; empty when it cannot be read.
QByteArray readFile(const QString &path);

// Ends a program the test started: asks it to end, and kills it when it has not within a few
// seconds.
void endProcess(QProcess &process);

// Whether the process has ended: gone, or a corpse its parent has not collected yet (the parent
// of a child's child is not the test).
bool processEnded(qint64 pid);

// The numbers of the process's open descriptors. Other threads of a test process may hold one
// for a moment (a reader opening a file, Qt's own), so a leak check compares sets: whatever is
// open later that was not open before is a leak, while one that was open only before is not.
QSet<int> openDescriptors();
// The descriptors open now that were not in `before`.
QSet<int> descriptorsOpenedSince(const QSet<int> &before);

// Makes `locale` the default for its life and then puts back the one before, so a test that
// needs another locale hands the process's pinned one on to the tests after it, also when it
// stops early on a failed assertion.
class DefaultLocale {
public:
    explicit DefaultLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(m_previous); }
    DefaultLocale(const DefaultLocale &) = delete;
    DefaultLocale &operator=(const DefaultLocale &) = delete;

private:
    QLocale m_previous; // QLocale() is the default at construction.
};

} // namespace testenv
