#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace vavi {

// Styled text read from a rich-text document: the words, the character runs that style them and
// the paragraphs they form. Offsets are UTF-16 code units of `text`. Plain values only, so the
// reader needs no Qt Gui and the views decide how each attribute is drawn.
struct RichText {
    struct Color {
        std::uint8_t red = 0;
        std::uint8_t green = 0;
        std::uint8_t blue = 0;

        friend bool operator==(const Color &, const Color &) = default;
    };

    // A stretch of text with one character format. Runs cover `text` in order without gaps.
    struct Run {
        qsizetype start = 0;
        qsizetype length = 0;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strike = false;
        std::optional<Color> foreground;
        std::optional<Color> background;
        // Absent when the document names no font for the run.
        std::optional<QString> fontFamily;
        double pointSize = 12;

        qsizetype end() const { return start + length; }

        friend bool operator==(const Run &, const Run &) = default;
    };

    // A paragraph, its closing line break included. Paragraphs cover `text` in order.
    struct Paragraph {
        qsizetype start = 0;
        qsizetype length = 0;
        // Extra space between the lines of the paragraph, in points.
        double lineSpacing = 0;

        friend bool operator==(const Paragraph &, const Paragraph &) = default;
    };

    QString text;
    QList<Run> runs;
    QList<Paragraph> paragraphs;
    // True when the reader stopped at its output limit; the text is then a prefix.
    bool truncated = false;

    friend bool operator==(const RichText &, const RichText &) = default;
};

} // namespace vavi
