#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <utility>

namespace vavi {

// A folded search text kept for the life of the history. Folding takes the accents off, so the
// folded texts of nearly every copy in a Latin script fit in Latin-1: those are kept at one byte
// a character, which halves what the search's titles and bodies hold and lets it look for a word
// with memchr. A text with any other character keeps its UTF-16 units. The two forms hold the
// same characters at the same positions, so a search over either finds the same places.
class FoldedText {
public:
    FoldedText() = default;
    explicit FoldedText(const QString &folded);
    // A folded text already in Latin-1, one byte a character.
    static FoldedText fromLatin1(QByteArray folded)
    {
        FoldedText text;
        text.m_narrow = std::move(folded);
        return text;
    }

    bool isLatin1() const { return !m_isWide; }
    qsizetype size() const { return m_isWide ? m_wide.size() : m_narrow.size(); }
    bool isEmpty() const { return size() == 0; }
    // Where the text's units begin, to ask for them ahead of reading them.
    const void *units() const
    {
        return m_isWide ? static_cast<const void *>(m_wide.constData()) : static_cast<const void *>(m_narrow.constData());
    }
    QString toString() const { return m_isWide ? m_wide : QString::fromLatin1(m_narrow); }

    // Calls `use` with the text as a QLatin1StringView or as a QStringView, whichever it holds.
    template <typename Use>
    decltype(auto) visit(Use &&use) const
    {
        if (m_isWide)
            return use(QStringView(m_wide));
        return use(QLatin1StringView(m_narrow));
    }

    // Whether this text begins with all of `other`, character for character, whichever
    // form each holds.
    bool startsWith(const FoldedText &other) const;

    friend bool operator==(const FoldedText &, const FoldedText &) = default;

private:
    QByteArray m_narrow;
    QString m_wide;
    bool m_isWide = false;
};

} // namespace vavi
