#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QUrl>

#include <optional>

namespace kit {

// Finds the links in a text, in order of appearance: addresses with a scheme ("https://…",
// "zoommtg:…", "mailto:…"), bare "host.tld/path" and "www.host.tld" addresses, which read as
// "http://", and e-mail
// addresses, which read as "mailto:". Trailing punctuation of a sentence is not part of a
// link. Only the first 64 KiB of a text are looked at, so a huge note costs no more than that.
struct AgendaLinkFinder {
    struct Link {
        QUrl url;
        // Where the link stands in the text, in UTF-16 units.
        qsizetype start = 0;
        qsizetype length = 0;
        // The link as written, every character kept (a URL's host and scheme are lower-cased
        // and its escapes normalised), behind the scheme it was read with when it had none.
        QString address;
        friend bool operator==(const Link &, const Link &) = default;
    };

    static constexpr qsizetype scanLimit = 64 * 1024;

    static QList<Link> links(QStringView text);
    // The first link only, found without looking past it.
    static std::optional<Link> firstLink(QStringView text);
};

} // namespace kit
