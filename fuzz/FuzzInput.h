#pragma once

// What the fuzzing targets share: a failed expectation ends the run as a crash, so libFuzzer
// keeps the input; one input can stand for several files; and a reader that only reads files
// gets them in a scratch folder of its own process.
//
// A target's body is written once, after PELLMAR_FUZZ_TARGET(name). The fuzzing build makes it
// libFuzzer's entry; the test build (PELLMAR_FUZZ_REPLAY) enrols it under its name instead, so
// the replay test runs every kept finding and seed through the very code the fuzzer ran.

#include <QByteArray>
#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace fuzz {

using Entry = int (*)(const std::uint8_t *data, std::size_t size);

#ifdef PELLMAR_FUZZ_REPLAY
// Enrols a target's body for the replay test, which defines it; returns true.
bool enrol(const char *name, Entry entry);
#endif

inline void require(bool condition)
{
    if (!condition)
        std::abort();
}

inline QByteArrayView bytes(const std::uint8_t *data, std::size_t size)
{
    return QByteArrayView(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// The parts of an input that stands for several files, split where a line holds "@@" alone;
// missing parts are empty.
inline QList<QByteArray> parts(QByteArrayView input, qsizetype count)
{
    QList<QByteArray> found;
    qsizetype start = 0;
    while (found.size() < count - 1) {
        const qsizetype mark = input.indexOf(QByteArrayView("\n@@\n"), start);
        if (mark < 0)
            break;
        found.append(input.sliced(start, mark - start).toByteArray());
        start = mark + 4;
    }
    found.append(input.sliced(start).toByteArray());
    while (found.size() < count)
        found.append(QByteArray());
    return found;
}

// A folder of this process alone under the run's temporary folder, made once.
inline const QString &scratch()
{
    static const QString folder = [] {
        const QString made = QDir::tempPath() + QStringLiteral("/pellmar-fuzz-") + QString::number(::getpid());
        QDir().mkpath(made);
        return made;
    }();
    return folder;
}

// Writes `contents` to `relative` below the scratch folder, making its folders.
inline QString place(const QString &relative, QByteArrayView contents)
{
    const QString path = scratch() + u'/' + relative;
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile file(path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    require(file.write(contents.data(), contents.size()) == contents.size());
    return path;
}

// Makes `relative` below the scratch folder a symbolic link to `target`, as /proc shows a
// process's descriptors and executable; a target the file system cannot hold makes none.
inline void link(const QString &relative, const QByteArray &target)
{
    const QByteArray path = QFile::encodeName(scratch() + u'/' + relative);
    QDir().mkpath(QFile::decodeName(path).section(u'/', 0, -2));
    ::unlink(path.constData());
    if (!target.isEmpty() && !target.contains('\0'))
        static_cast<void>(::symlink(target.constData(), path.constData()));
}

} // namespace fuzz

#ifdef PELLMAR_FUZZ_REPLAY
#define PELLMAR_FUZZ_TARGET(name)                                                                                      \
    static int pellmarFuzzBody(const std::uint8_t *data, std::size_t size);                                            \
    [[maybe_unused]] static const bool pellmarFuzzEnrolled = ::fuzz::enrol(#name, &pellmarFuzzBody);                   \
    static int pellmarFuzzBody(const std::uint8_t *data, std::size_t size)
#else
#define PELLMAR_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
#endif
