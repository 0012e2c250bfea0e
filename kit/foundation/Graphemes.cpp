#include "kit/foundation/Graphemes.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <algorithm>
#include <bitset>
#include <memory>
#include <optional>

namespace kit {

namespace {

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// ICU's boundary rules follow the current Unicode standard (emoji ZWJ sequences, flags,
// Hangul syllables), which Qt's own finder does not. Making an iterator loads rule data, so
// each thread keeps one.
icu::BreakIterator *characterIterator()
{
    thread_local const std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return iterator.get();
}

// Walks the cluster ends of a text from its start. It looks only as far as it is asked to, so
// a prefix of a long text costs only its own length, and no cluster is ever cut by a window.
class ClusterEnds {
public:
    explicit ClusterEnds(QStringView text) : m_iterator(characterIterator()), m_size(text.size())
    {
        UErrorCode status = U_ZERO_ERROR;
        m_text.reset(utext_openUChars(nullptr, reinterpret_cast<const UChar *>(text.utf16()), text.size(), &status));
        if (m_iterator && m_text && U_SUCCESS(status))
            m_iterator->setText(m_text.get(), status);
        m_usable = m_iterator && m_text && U_SUCCESS(status);
    }

    // The end of the next cluster in UTF-16 units; -1 after the last. Without ICU data every
    // code unit counts, which never cuts a text shorter than asked for.
    qsizetype next()
    {
        if (!m_usable) {
            if (m_fallback >= m_size)
                return -1;
            return ++m_fallback;
        }
        const int32_t end = m_iterator->next();
        return end == icu::BreakIterator::DONE ? -1 : end;
    }

private:
    struct CloseText {
        void operator()(UText *text) const { utext_close(text); }
    };

    icu::BreakIterator *m_iterator;
    std::unique_ptr<UText, CloseText> m_text;
    qsizetype m_size;
    qsizetype m_fallback = 0;
    bool m_usable = false;
};

// The units of the Basic Multilingual Plane that are characters of their own kind "Other" in
// the boundary rules: no rule joins two of them, and none joins one to what comes before it
// (only marks, joiners, spacing marks and the Hangul and flag kinds do, and none is "Other").
// ASCII letters, accented Latin, Greek, Cyrillic, CJK and most punctuation are among them.
// Worked out once from ICU's own data, so it follows the Unicode version ICU follows.
bool isOwnKind(char16_t unit)
{
    static const std::bitset<0x10000> table = [] {
        std::bitset<0x10000> own;
        for (UChar32 c = 0; c < 0x10000; ++c) {
            own[static_cast<std::size_t>(c)] = !U16_IS_SURROGATE(c)
                && u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK) == U_GCB_OTHER;
        }
        return own;
    }();
    return table[unit];
}

// Walks the cluster ends like ClusterEnds, but steps over plain characters without ICU: two
// plain units side by side (ASCII other than CR LF, or characters of their own kind) always
// have a boundary between them, and no boundary rule looks back past one. So only the
// stretches around other characters, each from such a boundary to the next, go through the
// iterator, and they end where it would end them in the whole text. Most copies are ASCII and
// accented letters with a few marks or emoji in them, and walking all of a long one through
// ICU was most of what folding a history for the search cost.
class FastClusterEnds {
public:
    explicit FastClusterEnds(QStringView text) : m_text(text) {}

    qsizetype next()
    {
        if (m_stretch) {
            if (const qsizetype end = m_stretch->next(); end != -1)
                return m_stretchStart + end;
            m_stretch.reset();
            m_at = m_stretchEnd;
        }
        const qsizetype size = m_text.size();
        if (m_at >= size)
            return -1;
        if (isPlainAt(m_at) && (m_at + 1 == size || isPlainAt(m_at + 1))) {
            m_at += isCrLfAt(m_at) ? 2 : 1;
            return m_at;
        }
        qsizetype end = m_at + 1;
        while (end < size && !(isPlainAt(end - 1) && isPlainAt(end) && !isCrLfAt(end - 1)))
            ++end;
        m_stretchStart = m_at;
        m_stretchEnd = end;
        m_stretch.emplace(m_text.sliced(m_at, end - m_at));
        return next();
    }

private:
    // ASCII controls are not of their own kind, but between them only CR LF is joined.
    bool isPlainAt(qsizetype i) const
    {
        const char16_t unit = m_text[i].unicode();
        return unit < 0x80 || isOwnKind(unit);
    }
    bool isCrLfAt(qsizetype i) const { return m_text[i] == u'\r' && i + 1 < m_text.size() && m_text[i + 1] == u'\n'; }

    QStringView m_text;
    qsizetype m_at = 0;
    std::optional<ClusterEnds> m_stretch;
    qsizetype m_stretchStart = 0;
    qsizetype m_stretchEnd = 0;
};

} // namespace

qsizetype graphemeCount(QStringView text)
{
    if (text.isEmpty())
        return 0;
    // Plain ASCII has one cluster per character, except that CR LF is one cluster.
    if (isAscii(text)) {
        qsizetype count = text.size();
        for (qsizetype i = 1; i < text.size(); ++i) {
            if (text[i] == u'\n' && text[i - 1] == u'\r')
                --count;
        }
        return count;
    }
    FastClusterEnds ends(text);
    qsizetype count = 0;
    while (ends.next() != -1)
        ++count;
    return count;
}

QStringView graphemePrefix(QStringView text, qsizetype count)
{
    if (count <= 0)
        return text.first(0);
    if (count >= text.size())
        return text;
    FastClusterEnds ends(text);
    qsizetype end = 0;
    for (qsizetype taken = 0; taken < count; ++taken) {
        const qsizetype next = ends.next();
        if (next == -1)
            break;
        end = next;
    }
    return text.first(end);
}

void forEachGrapheme(QStringView text, const std::function<void(QStringView)> &visit)
{
    if (text.isEmpty())
        return;
    if (isAscii(text)) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype length = (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
            visit(text.sliced(i, length));
            i += length - 1;
        }
        return;
    }
    FastClusterEnds ends(text);
    qsizetype start = 0;
    for (qsizetype end = ends.next(); end != -1; end = ends.next()) {
        visit(text.sliced(start, end - start));
        start = end;
    }
}

QList<qsizetype> graphemeEnds(QStringView text, qsizetype count)
{
    QList<qsizetype> ends;
    if (count <= 0 || text.isEmpty())
        return ends;
    // The prefix ends on a boundary of the whole text, so its own boundaries are the text's.
    const QStringView part = graphemePrefix(text, count);
    ends.reserve(std::min(count, part.size()));
    forEachGrapheme(part, [&](QStringView character) {
        ends.append(character.data() - part.data() + character.size());
    });
    return ends;
}

std::pair<qsizetype, qsizetype> graphemeAround(QStringView text, qsizetype position)
{
    const qsizetype size = text.size();
    if (position < 0 || position >= size)
        return {position, position};
    // Outside ASCII only a CR LF pair joins two units; ICU is asked only when a non-ASCII unit
    // is near, so a caret in a long plain text costs nothing.
    const auto plain = [&](qsizetype at) { return at < 0 || at >= size || text[at].unicode() < 0x80; };
    if (plain(position - 1) && plain(position) && plain(position + 1)) {
        if (text[position] == u'\n' && position > 0 && text[position - 1] == u'\r')
            return {position - 1, position + 1};
        if (text[position] == u'\r' && position + 1 < size && text[position + 1] == u'\n')
            return {position, position + 2};
        return {position, position + 1};
    }
    icu::BreakIterator *iterator = characterIterator();
    UErrorCode status = U_ZERO_ERROR;
    UText *opened = utext_openUChars(nullptr, reinterpret_cast<const UChar *>(text.utf16()), size, &status);
    const std::unique_ptr<UText, decltype(&utext_close)> utext(opened, &utext_close);
    if (iterator && utext && U_SUCCESS(status))
        iterator->setText(utext.get(), status);
    if (!iterator || !utext || U_FAILURE(status))
        return {position, position + 1};
    // ICU moves an offset inside a surrogate pair to the pair's start before it looks, so the
    // start is taken as the boundary before the character's end rather than before `position`.
    const int32_t next = iterator->following(static_cast<int32_t>(position));
    const qsizetype end = next == icu::BreakIterator::DONE ? size : next;
    const int32_t previous = iterator->preceding(static_cast<int32_t>(end));
    const qsizetype start = previous == icu::BreakIterator::DONE ? 0 : previous;
    return {start, end};
}

QStringView graphemeUnitsPrefix(QStringView text, qsizetype units)
{
    if (units <= 0)
        return text.first(0);
    if (units >= text.size())
        return text;
    // The last cluster end at or before `units`; the walk stops there, so a cut of a long
    // text costs only the length of the cut.
    FastClusterEnds ends(text);
    qsizetype last = 0;
    for (qsizetype end = ends.next(); end != -1 && end <= units; end = ends.next())
        last = end;
    return text.first(last);
}

} // namespace kit
