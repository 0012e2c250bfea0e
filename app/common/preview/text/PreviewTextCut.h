#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace app {

// The part of a copy's text the preview lays out. The text view lays out its whole document on
// the UI thread, so what it receives is kept to what a person reads in a preview: the first
// lines, each cut at a length far past what the pane shows without scrolling, and at most a few
// screens in all. The copy itself is never cut; only the preview's document is. Lengths are
// UTF-16 code units, and a cut never splits a character.
class PreviewTextCut {
public:
    // Measured in Release on the preview column's text view: taking in and laying out a text
    // costs the UI thread about a millisecond per 1,000 units (20,000 units of prose in 255
    // lines: 19 ms), and one line full of tabs costs several times that (2,000 units: 7 ms).
    // A rich copy's view takes its plain text and then its rich text, so each is held to 6,000
    // units, seven panes' worth; a line to 1,000, more than the pane shows of it without
    // scrolling; and the lines to 200, as each block costs the layout something of its own,
    // blank or not.
    static constexpr qsizetype shownLength = 6'000;
    static constexpr qsizetype shownLineLength = 1'000;
    static constexpr qsizetype shownLines = 200;

    // A kept stretch of the text, in order; a line's break is kept with it.
    struct Stretch {
        qsizetype start = 0;
        qsizetype length = 0;

        qsizetype end() const { return start + length; }
        friend bool operator==(const Stretch &, const Stretch &) = default;
    };

    // The stretches of `text` the preview shows, and whether anything was left out.
    static PreviewTextCut of(QStringView text);

    const QList<Stretch> &stretches() const { return m_stretches; }
    bool isCut() const { return m_cut; }
    // The kept stretches joined.
    QString shown(QStringView text) const;

private:
    // Adds a stretch, joining it to the last when they touch.
    void keep(qsizetype start, qsizetype length);

    QList<Stretch> m_stretches;
    bool m_cut = false;
};

} // namespace app
