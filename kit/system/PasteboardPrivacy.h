#pragma once

#include <QLatin1StringView>
#include <QSet>
#include <QString>
#include <QStringList>

// The marker types that applications add, without data of their own, to what they put on
// the pasteboard when it is concealed (a password), transient or made by a program, and the
// type under which a writer names itself. Clipboard histories skip content that carries
// any of the markers.
namespace kit::PasteboardPrivacy {

// The eight marker types, built once on first use and never changed; safe from any thread.
const QSet<QString> &privateTypes();

// The type whose text value names the application that wrote the content. Not a marker.
inline constexpr QLatin1StringView sourceType{"org.nspasteboard.source"};

// True when any of the types is a marker. Types compare whole and case-sensitively.
bool isPrivate(const QStringList &types);

} // namespace kit::PasteboardPrivacy
