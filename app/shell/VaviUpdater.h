#pragma once

#include "kit/system/BundleInfo.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/Date.h"
#include "kit/files/UserDefaults.h"

#include <QList>
#include <QLocale>
#include <QObject>
#include <QSet>
#include <QString>
#include <QWindow>

#include <functional>
#include <memory>
#include <optional>

namespace app {

// The application's one object around an update framework: whether updates are configured,
// the framework's state mirrored for the About page, and the rules the framework asks about
// (feed address, channel, best update, relaunch). The application is installed as a Debian
// package or an AppImage and updated with them, so no framework runs here: updates are not
// configured, `start` does nothing and the status says where updates come from. The rules stay
// whole and tested, so a future framework (which must check signatures before it runs
// anything it downloaded) only has to implement `Framework`. Main thread only.
class VaviUpdater final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool canCheck READ canCheck NOTIFY canCheckChanged)
    Q_PROPERTY(bool checksAutomatically READ checksAutomatically WRITE setChecksAutomatically NOTIFY
                   checksAutomaticallyChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusTextChanged)
    // The version of the update that waits; empty while none does.
    Q_PROPERTY(QString pendingVersion READ pendingVersionText NOTIFY statusTextChanged)

public:
    // The defaults key of a feed-address override.
    static constexpr QLatin1StringView feedURLKey{"updates.feedURL"};
    // The maker's web site: the only secure host a feed override may name.
    static constexpr QLatin1StringView makerDomain{"orlanthe.app"};

    // What the application needs of an update framework's standard controller.
    class Framework {
    public:
        virtual ~Framework() = default;
        virtual bool canCheck() const = 0;
        virtual std::optional<kit::Date> lastCheck() const = 0;
        virtual bool automaticallyChecks() const = 0;
        virtual void setAutomaticallyChecks(bool on) = 0;
        // A check the user asked for; the framework shows its own interface.
        virtual void checkForUpdates() = 0;
        // Called whenever one of the three observed values may have changed.
        virtual void setOnChange(std::function<void()> onChange) = 0;
    };
    using MakeFramework = std::function<std::unique_ptr<Framework>()>;

    enum class Availability { unavailable, available };

    // One item of a feed, as the framework reads it.
    struct FeedItem {
        std::optional<QString> displayVersion;
        std::optional<QString> version;
        friend bool operator==(const FeedItem &, const FeedItem &) = default;
    };
    // The answer to "which is the best update": the item at `index`, or the framework's empty
    // item (no update at all).
    struct Choice {
        enum class Kind { item, noUpdate };
        Kind kind = Kind::noUpdate;
        qsizetype index = -1;
        friend bool operator==(const Choice &, const Choice &) = default;
    };

    // `defaults` must outlive the updater. On Linux the application passes `unavailable`.
    VaviUpdater(kit::BundleInfo bundle, kit::UserDefaults &defaults, std::shared_ptr<kit::Clock> clock,
                Availability availability, MakeFramework makeFramework, QObject *parent = nullptr);
    ~VaviUpdater() override;

    bool isAvailable() const { return m_availability == Availability::available; }
    // Creates and starts the framework once, when updates are configured.
    void start();
    bool hasController() const { return m_controller != nullptr; }

    bool canCheck() const { return m_canCheck; }
    const std::optional<QString> &pendingVersion() const { return m_pendingVersion; }
    bool checksAutomatically() const { return m_checksAutomatically; }
    // The user's switch: pushed to the framework only when its own value differs.
    void setChecksAutomatically(bool on);

    // The menu item and the About page's button: a check the user asked for; nothing without a
    // controller. `activate` brings this application forward first.
    void checkForUpdates(const std::function<void()> &activate);
    // The same check from a window's button, bringing that window forward first.
    Q_INVOKABLE void checkForUpdatesFrom(QWindow *window);

    // The About page's status line, with relative dates in `locale`.
    QString statusText() const { return statusText(QLocale()); }
    QString statusText(const QLocale &locale) const;

    // The accepted override of the feed address, or none.
    std::optional<QString> feedURL() const;
    // The rule behind it, for any stored value.
    static std::optional<QString> acceptedFeedURL(const QVariant &stored);

    // The best valid update in `feed`; none lets the framework choose by itself.
    std::optional<Choice> bestUpdate(const QList<FeedItem> &feed) const;
    // The framework's standard version comparison: negative, zero or positive.
    static int compareVersions(QStringView a, QStringView b);

    // The framework's other questions.
    static QSet<QString> allowedChannels();
    void willRelaunch();
    static bool showsScheduledUpdate(bool immediateFocus) { return immediateFocus; }
    // Notices, each applied on a later turn of the main loop.
    void willShowUpdate(const QString &displayVersion);
    void userAttendedToUpdate();

Q_SIGNALS:
    void canCheckChanged();
    void checksAutomaticallyChanged();
    void statusTextChanged();

private:
    void mirrorFramework();
    QString pendingVersionText() const { return m_pendingVersion.value_or(QString()); }
    void setPendingVersion(std::optional<QString> version);
    void later(std::function<void()> work);

    kit::BundleInfo m_bundle;
    kit::UserDefaults &m_defaults;
    std::shared_ptr<kit::Clock> m_clock;
    Availability m_availability;
    MakeFramework m_makeFramework;
    bool m_canCheck = false;
    std::optional<kit::Date> m_lastChecked;
    std::optional<QString> m_pendingVersion;
    bool m_checksAutomatically = false;
    std::unique_ptr<Framework> m_controller;
};

} // namespace app
