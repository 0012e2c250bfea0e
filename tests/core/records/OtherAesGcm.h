#pragma once

#include "tests/support/TestEnvironment.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <optional>

namespace storetest {

enum class AesGcmAction { seal, open };

// Seals or opens bytes in the store's sealed form with an independent AES-GCM (Python's
// `cryptography`, through tests/data/records/aesgcm.py); nothing when it fails or refuses.
inline std::optional<QByteArray> otherAesGcm(AesGcmAction action, const QByteArray &rawKey, const QString &context,
                                             const QByteArray &input)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        return std::nullopt;
    const QString folder = testenv::freshFolder(QStringLiteral("aesgcm"));
    QFile in(folder + QStringLiteral("/in"));
    if (!in.open(QIODevice::WriteOnly) || in.write(input) != input.size())
        return std::nullopt;
    in.close();
    QProcess process;
    process.start(python, {QStringLiteral(PELLMAR_TEST_DATA) + QStringLiteral("/records/aesgcm.py"),
                           action == AesGcmAction::seal ? QStringLiteral("seal") : QStringLiteral("open"),
                           QString::fromLatin1(rawKey.toHex()), context, folder + QStringLiteral("/in"),
                           folder + QStringLiteral("/out")});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return testenv::readFile(folder + QStringLiteral("/out"));
}

} // namespace storetest
