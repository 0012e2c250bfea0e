#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <array>
#include <optional>

namespace kit {

// Finds out whether one of the maker's other applications is installed or running. Callers name
// the application by its word ("vavi"); the identifier is the brand's prefix and that word.
class FamilyApp {
public:
    struct Running {
        QString identifier;
        qint64 processId = 0;
        friend bool operator==(const Running &, const Running &) = default;
    };

    // The words of the maker's applications, each forming an identifier with the brand's
    // prefix. Screen time leaves their use out.
    static constexpr std::array<QLatin1StringView, 7> words{
        QLatin1StringView("vavi"),   QLatin1StringView("ostrel"), QLatin1StringView("corvel"),
        QLatin1StringView("brisane"), QLatin1StringView("tellan"), QLatin1StringView("mirrow"),
        QLatin1StringView("quenby")};

    virtual ~FamilyApp() = default;

    std::optional<QUrl> installedUrl(const QString &word) const;
    std::optional<Running> running(const QString &word) const;
    // Every running application of the maker's besides this process, by identifier and process.
    virtual QList<Running> runningApps() const = 0;

protected:
    // Where the application with this identifier is installed; nothing when it is not.
    virtual std::optional<QString> installedPath(const QString &identifier) const = 0;
    // The process of the running application with this identifier; nothing when none runs.
    virtual std::optional<qint64> runningProcess(const QString &identifier) const = 0;
};

} // namespace kit
