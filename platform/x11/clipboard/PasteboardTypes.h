#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The one mapping between the type identifiers core speaks ("public.utf8-plain-text") and the
// targets X11 clipboard owners offer ("UTF8_STRING", "text/html"). A type not in the table
// travels as a target of the same name, so markers such as "app.orlanthe.vavi.own" and
// "org.nspasteboard.source" need no rows.
namespace platform::PasteboardTypes {

inline constexpr QLatin1StringView plainText{"public.utf8-plain-text"};
inline constexpr QLatin1StringView rtf{"public.rtf"};
inline constexpr QLatin1StringView html{"public.html"};
inline constexpr QLatin1StringView url{"public.url"};
inline constexpr QLatin1StringView urlName{"public.url-name"};
inline constexpr QLatin1StringView fileURL{"public.file-url"};

// Targets read for each form, in order of preference.
inline constexpr QLatin1StringView mozURLTarget{"text/x-moz-url"};
inline constexpr QLatin1StringView uriListTarget{"text/uri-list"};
inline constexpr QLatin1StringView gnomeFilesTarget{"x-special/gnome-copied-files"};
// The hint password managers on KDE and elsewhere put beside a secret; it reads as the concealed type.
inline constexpr QLatin1StringView passwordHintTarget{"x-kde-passwordManagerHint"};

// How a target reads: as the type of its row, not at all (the protocol's own targets such as
// "TARGETS" and "TIMESTAMP", and legacy text encodings), or as itself.
std::optional<QString> typeOfTarget(QByteArrayView target);
// The types of a target list, in the owner's order, each type once.
QStringList typesOfTargets(const QList<QByteArray> &targets);
// The targets that carry a type, in order of preference: what to ask an owner for.
QList<QByteArray> targetsOfType(QStringView type);

} // namespace platform::PasteboardTypes
