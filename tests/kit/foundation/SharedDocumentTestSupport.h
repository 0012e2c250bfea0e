#pragma once

#include "kit/foundation/SharedDocuments.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Every test gets its own base folder and starts without a namespace.
class SharedFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_base = testenv::freshFolder(QStringLiteral("shared"));
        kit::SharedDocuments::setFolderOverride(m_base);
        kit::SharedDocuments::setNamespace(std::nullopt);
    }
    void TearDown() override
    {
        kit::SharedDocuments::setFolderOverride(std::nullopt);
        kit::SharedDocuments::setNamespace(std::nullopt);
    }

    QString sharedFolder() const { return m_base + QStringLiteral("/Pellmar/Shared"); }

    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void writeAll(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QString m_base;
};
