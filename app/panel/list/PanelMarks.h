#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace app::PanelMarks {

// A marked run of a text, in UTF-16 units of the text as given.
struct Range {
    qsizetype start = 0;
    qsizetype length = 0;

    friend bool operator==(const Range &, const Range &) = default;
};

// The words of a search that the rows mark: the query split at runs of white space, words of
// one character left out, in order. Linear in the query, however long.
QStringList searchMarks(QStringView query);

// Every occurrence of every mark in the text, case, accents and width folded as the search
// folds them, as ranges of the original text that never cut a character. Occurrences of
// different marks may overlap; they come in mark order, then text order. A mark that folds
// to nothing marks nothing.
QList<Range> markRanges(QStringView text, const QStringList &marks);

// The same in two steps, for many texts under one set of marks: the marks folded once, each
// once, empty ones left out; then the ranges of those in a text.
QStringList needles(const QStringList &marks);
QList<Range> neededRanges(QStringView text, const QStringList &needles);

} // namespace app::PanelMarks
