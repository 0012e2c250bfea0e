#pragma once

#include "kit/concurrency/Worker.h"
#include "kit/widgets/monitors/VolumeService.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QMap>
#include <QVariantMap>

namespace platform {

// The mounted file systems and their drives from UDisks2, and ejecting a drive through it:
// its mounted file systems are unmounted (by force: with "force"), then the drive is ejected,
// or powered off when it cannot eject. Every call is bounded by a time-out; a service that
// does not answer lists nothing and ejects nothing. Ejects run one after another on a queue of
// their own and answer on the main thread.
class UDisks2VolumeService final : public kit::VolumeService {
    Q_OBJECT
public:
    static constexpr QLatin1StringView service{"org.freedesktop.UDisks2"};
    static constexpr int listTimeoutMs = 3000;
    // Unmounting writes what is still cached to the device, which may take a while.
    static constexpr int ejectTimeoutMs = 60000;

    using Objects = QMap<QDBusObjectPath, QMap<QString, QVariantMap>>;

    explicit UDisks2VolumeService(const QDBusConnection &bus = QDBusConnection::systemBus(), QObject *parent = nullptr);
    ~UDisks2VolumeService() override;

    std::vector<Volume> volumes() const override;
    void eject(const QString &mountPoint, Eject how, EjectDone done) override;

    // The volumes of the service's objects, in the order of their paths.
    static std::vector<Volume> volumesOf(const Objects &objects);

private Q_SLOTS:
    void heard();

private:
    std::optional<Objects> objects(int timeoutMs) const;
    bool ejectNow(const QString &mountPoint, Eject how) const;

    QDBusConnection m_bus;
    kit::Worker m_ejects{QStringLiteral("app.orlanthe.platform.udisks2"), kit::Worker::finish};
};

} // namespace platform
