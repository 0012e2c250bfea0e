#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kit {

// What the build says about the application: its identifier, its versions and the optional test
// tag. The build compiles it in as a JSON resource (see cmake/PellmarBundleInfo.cmake).
struct BundleInfo {
    static constexpr QLatin1StringView resourcePath{":/app.orlanthe/Info.json"};

    std::optional<QString> identifier;
    // The short version shown to people ("1.4.2"), and the build number.
    std::optional<QString> shortVersion;
    std::optional<QString> version;
    // Renames the history folder and namespaces the shared documents of a test build.
    std::optional<QString> testTag;

    // A member that is missing or not text is absent; a document that is no JSON object gives
    // an empty record.
    static BundleInfo fromJson(const QByteArray &json);
    // The record compiled into this program; an empty record when there is none.
    static BundleInfo compiledIn();

    friend bool operator==(const BundleInfo &, const BundleInfo &) = default;
};

} // namespace kit
