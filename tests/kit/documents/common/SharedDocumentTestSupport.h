#pragma once

#include "kit/documents/common/SharedFolder.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeNotificationCenter.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

// Every test gets its own base folder, a clock that stands still, and no namespace unless it
// asks for one.
class SharedFolderTest : public ::testing::Test {
protected:
    void SetUp() override { m_base = testenv::freshFolder(QStringLiteral("shared")); }

    kit::SharedFolder folder(std::optional<QString> namespaceName = std::nullopt) const
    {
        return kit::SharedFolder{.base = m_base, .namespaceName = std::move(namespaceName)};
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
    platform::FakeClock m_clock;
};

// A folder test whose documents announce their writes to a centre that records them.
class SharedDocumentFolderTest : public SharedFolderTest {
protected:
    platform::FakeNotificationCenter m_center;
};

// The value a document file among the fixtures holds inside its envelope.
inline QJsonObject fixtureDocumentValue(const QString &relativePath)
{
    return QJsonDocument::fromJson(testenv::fixture(relativePath)).object().value(QStringLiteral("value")).toObject();
}
