#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace vavi {

// One parameter of a link's query, as the link preview draws it.
struct LinkPiece {
    // The parameter exactly as written, after its separator: "?" for the first, "&" for later ones.
    QString text;
    // Drawn struck through. A tracking first parameter is struck only when every parameter is
    // tracking, because the strip leaves no query behind only then.
    bool isTracking = false;

    friend bool operator==(const LinkPiece &, const LinkPiece &) = default;
};

// A link split for the preview: `base`, every piece's text and `fragment`, read in order, give
// back the text exactly.
struct LinkParts {
    // Up to the first "?" before any "#"; the whole text without its fragment when there is none.
    QString base;
    QList<LinkPiece> pieces;
    // From the first "#" (included) to the end; empty without one.
    QString fragment;
    // Every tracking parameter, the first one included whether struck or not.
    qsizetype trackingCount = 0;

    friend bool operator==(const LinkParts &, const LinkParts &) = default;
};

// Splits a text by the query rules below, whether or not it is an address. Characters are
// whole grapheme clusters, so a "?" or "#" carrying a combining mark separates nothing.
// A parameter's name is its first run of characters other than "=", lower-cased and not
// decoded; it is tracking when the name is one of `trackingParameters()` exactly.
LinkParts linkParts(QStringView text);

} // namespace vavi
