#pragma once

#include "kit/foundation/EnumNames.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <QUrl>

#include <array>
#include <optional>
#include <string_view>

namespace kit {

// The video-call services whose links an agenda offers to join.
enum class AgendaCallService { zoom, googleMeet, teams, webex, faceTime };

template <>
struct EnumNames<AgendaCallService> {
    static constexpr std::array<std::string_view, 5> names{"zoom", "googleMeet", "teams", "webex", "faceTime"};
    static constexpr std::array<std::string_view, 5> titles{"Zoom", "Google Meet", "Microsoft Teams", "Webex", "FaceTime"};
};

// A video-call link of an event: its service and the link to open, taken out of a mail
// security or search redirect wrapper when it came in one.
struct AgendaCall {
    using Service = AgendaCallService;

    Service service = Service::zoom;
    // The link as it was written, every character kept: a URL would lower-case its scheme and
    // host and rewrite its escapes.
    QString url;

    // The name of the symbol shown beside the service; views map it to a picture of their own.
    static QString symbol(Service service);
    // The service a link leads into a call of: by scheme, or for web links by host and path.
    static std::optional<Service> serviceOf(const QUrl &url);
    // The link inside a mail-security or search-engine wrapper, taken out once; any other
    // link, and a wrapper that holds no valid link, comes back as given.
    static QUrl unwrapped(const QUrl &url);
    // The first link of the texts, in their order and then in order of appearance, that leads
    // into a call. Texts that are none or empty are passed over.
    static std::optional<AgendaCall> find(const QList<std::optional<QString>> &texts);

    friend bool operator==(const AgendaCall &, const AgendaCall &) = default;
};

} // namespace kit
