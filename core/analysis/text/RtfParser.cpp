/*
 * Turns RTF bytes into text with character runs and paragraphs in one forward pass. A stack of
 * group states decides what each token does: an opening brace copies the top state, a closing one
 * drops it. Text bytes collect in a pending buffer and take the format and code page in force when
 * they are flushed, so a flush has to come before either changes. The font and colour tables fill
 * as the pass reaches them and are consulted as text is appended. An error discards the text read
 * so far, while the output limit keeps it as a prefix.
 */
#include "core/analysis/text/RtfParser.h"

#include "core/analysis/text/RtfCodePage.h"
#include "core/analysis/text/RtfSyntax.h"

#include <QHash>


#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace vavi {

namespace {

using namespace RtfSyntax;
using Color = RichText::Color;

constexpr qsizetype maxFontNameBytes = 256;

// Colours and fonts stay table numbers here; currentRun() resolves them when text is appended.
struct CharFormat {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int foreground = -1; // colour table index; -1 is none
    int background = -1;
    int halfPoints = 24;
    int font = -1; // font table number; -1 is the document's default font

    friend bool operator==(const CharFormat &, const CharFormat &) = default;
};

// What a closing brace undoes. The code page, the tables and the default font live in the parser
// instead, so a change made to them inside a group outlasts it.
struct Group {
    CharFormat format;
    Destination destination = Destination::text;
    int unicodeSkip = 1;
    double lineSpacing = 0;
};

class Parser {
public:
    Parser(QByteArrayView input, qsizetype outputLimit)
        : m_data(input.data()), m_size(input.size()), m_limit(std::max<qsizetype>(outputLimit, 0))
    {
    }

    RtfParser::Outcome run()
    {
        if (m_size > RtfParser::maxRichDataSize)
            return {.text = {}, .error = RtfError::tooLarge};
        while (m_pos < m_size && (m_data[m_pos] == ' ' || m_data[m_pos] == '\r' || m_data[m_pos] == '\n'
                                  || m_data[m_pos] == '\t'))
            ++m_pos;
        // The check does not advance, so the first step() meets this brace and opens the
        // document's group. After that the stack holds at least two states whenever the loop goes
        // on, so closeGroup() can pop one and still leave one for state().
        if (!QByteArrayView(m_data + m_pos, m_size - m_pos).startsWith("{\\rtf"))
            return {.text = {}, .error = RtfError::notRtf};

        m_groups.reserve(RtfParser::maxDepth + 1);
        m_groups.push_back(Group{});
        while (m_pos < m_size && !m_done && !m_error)
            step();
        if (m_error)
            return {.text = {}, .error = m_error};
        // Input that ends with groups still open is accepted, and may leave bytes pending.
        // Surrogates are checked last because the halves of a pair can arrive in separate appends.
        flushText();
        finishParagraph();
        replaceLoneSurrogates();
        return {.text = std::move(m_out), .error = std::nullopt};
    }

private:
    Group &state() { return m_groups.back(); }
    bool inText() const { return m_groups.back().destination == Destination::text; }

    void step()
    {
        const char c = m_data[m_pos];
        switch (c) {
        case '{':
            flushText();
            m_pendingSkip = 0;
            // The outermost state sits below the document's own group, hence the one extra.
            if (std::ssize(m_groups) > RtfParser::maxDepth) {
                m_error = RtfError::tooDeep;
                return;
            }
            // The copy hands down the destination as well as the format, so a group inside a
            // skipped one is skipped too.
            m_groups.push_back(m_groups.back());
            ++m_pos;
            return;
        case '}':
            flushText();
            m_pendingSkip = 0;
            closeGroup();
            ++m_pos;
            return;
        case '\\':
            ++m_pos;
            control();
            return;
        default:
            break;
        }
        qsizetype end = m_pos;
        while (end < m_size && isPlainByte(m_data[end]))
            ++end;
        // Of the bytes isPlainByte() rejects, a tab makes text and the others are stepped over.
        if (end == m_pos) {
            if (c == '\t')
                emitUnit(u'\t');
            ++m_pos;
            return;
        }
        plainBytes(QByteArrayView(m_data + m_pos, end - m_pos));
        m_pos = end;
    }

    void closeGroup()
    {
        // The last name may lack its semicolon. After "{\f0 Arial;}" the name is already stored
        // and cleared, so this call changes nothing.
        if (m_groups.back().destination == Destination::fontTable)
            storeFontName();
        m_groups.pop_back();
        // Closing the document's own group ends it; anything after it is not part of it.
        if (m_groups.size() <= 1)
            m_done = true;
    }

    void plainBytes(QByteArrayView bytes)
    {
        switch (state().destination) {
        case Destination::skipped:
            return;
        case Destination::fontTable:
            for (const char c : bytes) {
                if (c == ';')
                    storeFontName();
                else
                    appendToFontName(c);
            }
            return;
        case Destination::colorTable:
            for (const char c : bytes) {
                if (c == ';')
                    storeColor();
            }
            return;
        case Destination::text:
            break;
        }
        const qsizetype skipped = std::min<qsizetype>(m_pendingSkip, bytes.size());
        m_pendingSkip -= static_cast<int>(skipped);
        m_pending.append(bytes.sliced(skipped));
    }

    // One byte of text in the document's code page, from \'hh or an escaped syntax character.
    void textByte(char c)
    {
        if (state().destination == Destination::fontTable) {
            appendToFontName(c);
            return;
        }
        if (!inText())
            return;
        // Each byte counts as one fallback character, so two \'hh use up a skip of 2.
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        m_pending.append(c);
    }

    void control()
    {
        if (m_pos >= m_size)
            return;
        const char c = m_data[m_pos];
        if (!isLetter(c)) {
            ++m_pos;
            symbol(c);
            return;
        }
        const qsizetype start = m_pos;
        while (m_pos < m_size && isLetter(m_data[m_pos]))
            ++m_pos;
        if (m_pos - start > RtfParser::maxControlWordLetters) {
            m_error = RtfError::controlWordTooLong;
            return;
        }
        const std::string_view word(m_data + start, static_cast<std::size_t>(m_pos - start));

        std::optional<int> parameter;
        // A minus belongs to the parameter only when a digit follows; otherwise it stays in the
        // input for step().
        const bool negative = m_pos + 1 < m_size && m_data[m_pos] == '-' && isDigit(m_data[m_pos + 1]);
        if (negative)
            ++m_pos;
        if (m_pos < m_size && isDigit(m_data[m_pos])) {
            // Stop as soon as the value leaves 32 bits, so a run of digits costs no more than
            // the digits themselves and never overflows.
            std::int64_t value = 0;
            while (m_pos < m_size && isDigit(m_data[m_pos])) {
                value = value * 10 + (m_data[m_pos] - '0');
                ++m_pos;
                if (value > std::int64_t{1} << 31) {
                    m_error = RtfError::parameterOutOfRange;
                    return;
                }
            }
            if (negative)
                value = -value;
            // The loop lets 2147483648 through because -2147483648 still fits; without the minus
            // it is refused here.
            if (value > INT32_MAX) {
                m_error = RtfError::parameterOutOfRange;
                return;
            }
            parameter = static_cast<int>(value);
        }
        // One space ends the control word and is not text; a second one is.
        if (m_pos < m_size && m_data[m_pos] == ' ')
            ++m_pos;
        // An unknown word is dropped with its parameter and causes no flush, so the text bytes on
        // both sides of it are still decoded together.
        if (const std::optional<Word> known = lookUp(word))
            apply(*known, parameter);
    }

    void symbol(char c)
    {
        switch (c) {
        case '\'': {
            // A malformed escape is dropped with the hex digit it has, not shown.
            const int high = m_pos < m_size ? hexValue(m_data[m_pos]) : -1;
            if (high < 0)
                return;
            ++m_pos;
            const int low = m_pos < m_size ? hexValue(m_data[m_pos]) : -1;
            if (low < 0)
                return;
            ++m_pos;
            textByte(static_cast<char>(high * 16 + low));
            return;
        }
        case '\\':
        case '{':
        case '}':
            textByte(c);
            return;
        case '~':
            emitUnit(u'\u00A0');
            return;
        case '_':
            emitUnit(u'\u2011');
            return;
        case '*':
            // Skips the rest of the group whatever word follows, since apply() then acts on
            // nothing but \bin. The closing brace brings the outer destination back.
            flushText();
            state().destination = Destination::skipped;
            return;
        case '\r':
        case '\n':
            paragraphBreak();
            return;
        default:
            return;
        }
    }

    void apply(Word word, std::optional<int> parameter)
    {
        // The bytes read so far belong to the old format and code page, so this must precede every
        // change below.
        flushText();
        Group &group = state();
        if (word == Word::bin) {
            // Binary data is never text: step over it whatever the destination, so that braces
            // inside it do not count. It must lie inside the input.
            const qsizetype count = std::max(parameter.value_or(0), 0);
            // Comparing with the bytes left avoids adding an unchecked count to the position. In
            // "\bin5 " control() has already taken the space, so the five bytes start at m_pos. A
            // missing or negative count steps over nothing.
            if (count > m_size - m_pos) {
                m_error = RtfError::binaryOutOfBounds;
                return;
            }
            m_pos += count;
            return;
        }
        if (group.destination == Destination::skipped)
            return;
        const int value = parameter.value_or(0);
        // \b and \b1 turn bold on, \b0 turns it off; the other toggles work alike.
        const bool on = !parameter || *parameter != 0;
        switch (word) {
        case Word::skip:
            group.destination = Destination::skipped;
            return;
        case Word::fonttbl:
            group.destination = Destination::fontTable;
            return;
        case Word::colortbl:
            group.destination = Destination::colorTable;
            return;
        case Word::f:
            // In the font table \f opens a new entry, dropping a name that no semicolon or brace
            // has ended; elsewhere it selects the font of the text that follows.
            if (group.destination == Destination::fontTable) {
                m_fontNumber = value;
                m_fontName.clear();
            } else {
                group.format.font = value;
            }
            return;
        case Word::red:
        case Word::green:
        case Word::blue:
            setComponent(word, value);
            return;
        default:
            break;
        }
        if (group.destination != Destination::text)
            return;
        switch (word) {
        case Word::ansi:
            m_codePage.set(1252);
            return;
        case Word::ansicpg:
            m_codePage.set(value);
            return;
        case Word::mac:
            m_codePage.set(10000);
            return;
        case Word::deff:
            m_defaultFont = value;
            return;
        case Word::b:
            group.format.bold = on;
            return;
        case Word::i:
            group.format.italic = on;
            return;
        case Word::ul:
            group.format.underline = on;
            return;
        case Word::ulnone:
            group.format.underline = false;
            return;
        case Word::strike:
            group.format.strike = on;
            return;
        case Word::cf:
            // \cf0 is an ordinary index: it gives no colour when entry 0 is automatic or the table
            // is empty.
            group.format.foreground = value;
            return;
        case Word::cb:
        case Word::highlight:
            group.format.background = value;
            return;
        case Word::fs:
            if (value > 0)
                group.format.halfPoints = value;
            return;
        case Word::plain:
            group.format = CharFormat{};
            return;
        case Word::pard:
            group.lineSpacing = 0;
            return;
        case Word::slleading:
            // \slleading60 gives 60 / 20 = 3 points; a negative value counts as 0.
            group.lineSpacing = std::max(value, 0) / 20.0; // twips
            return;
        case Word::uc:
            group.unicodeSkip = std::max(value, 0);
            return;
        case Word::u:
            if (parameter) {
                // Parameters are signed 16-bit; values above 0xFFFF cannot be one code unit.
                const int unit = value < 0 ? value + 0x10000 : value;
                emitUnit(unit >= 0 && unit <= 0xFFFF ? char16_t(unit) : u'\uFFFD');
                m_pendingSkip = group.unicodeSkip;
            }
            return;
        case Word::par:
        case Word::page:
        case Word::sect:
        case Word::row:
            paragraphBreak();
            return;
        case Word::line:
            emitUnit(u'\u2028');
            return;
        case Word::tab:
        case Word::cell:
            emitUnit(u'\t');
            return;
        case Word::bullet:
            emitUnit(u'\u2022');
            return;
        case Word::emdash:
            emitUnit(u'\u2014');
            return;
        case Word::endash:
            emitUnit(u'\u2013');
            return;
        case Word::emspace:
            emitUnit(u'\u2003');
            return;
        case Word::enspace:
            emitUnit(u'\u2002');
            return;
        case Word::lquote:
            emitUnit(u'\u2018');
            return;
        case Word::rquote:
            emitUnit(u'\u2019');
            return;
        case Word::ldblquote:
            emitUnit(u'\u201C');
            return;
        case Word::rdblquote:
            emitUnit(u'\u201D');
            return;
        default:
            return;
        }
    }

    void setComponent(Word word, int value)
    {
        if (state().destination != Destination::colorTable)
            return;
        const auto component = static_cast<std::uint8_t>(std::clamp(value, 0, 255));
        if (word == Word::red)
            m_color.red = component;
        else if (word == Word::green)
            m_color.green = component;
        else
            m_color.blue = component;
        m_colorHasComponent = true;
    }

    // An entry without components is the "automatic" colour: no colour of its own.
    void storeColor()
    {
        // Entries are numbered in order of their semicolons: ";\red255\green0\blue0;" stores an
        // automatic entry 0 and red as entry 1, which \cf1 picks. The reset keeps components from
        // leaking into the next entry.
        m_colors.push_back(m_colorHasComponent ? std::optional<Color>(m_color) : std::nullopt);
        m_color = {};
        m_colorHasComponent = false;
    }

    // Real font names are short; a longer one is cut so that comparing the fonts of two runs
    // stays cheap however the document repeats it.
    void appendToFontName(char c)
    {
        if (m_fontName.size() < maxFontNameBytes)
            m_fontName.append(c);
    }

    void storeFontName()
    {
        // The number is -1 until the first \f of a font table, so a name before it is dropped. A
        // later name for the same number replaces the earlier one.
        if (m_fontNumber >= 0 && !m_fontName.isEmpty()) {
            const QString name = m_codePage.decode(m_fontName).trimmed();
            if (!name.isEmpty())
                m_fonts.insert(m_fontNumber, name);
        }
        m_fontName.clear();
    }

    void flushText()
    {
        if (m_pending.isEmpty())
            return;
        const QString decoded = m_codePage.decode(m_pending);
        m_pending.clear();
        append(decoded);
    }

    void emitUnit(char16_t unit)
    {
        if (!inText())
            return;
        // Keeps the order: in "a\~b" the pending "a" has to go out before the no-break space.
        flushText();
        append(QStringView(&unit, 1));
    }

    void append(QStringView text)
    {
        if (text.isEmpty() || m_done)
            return;
        // The stored text never exceeds the limit, so the room is never negative. With a limit of
        // 5 and 3 units stored, a 4-unit append keeps 2 and ends the parse; filling the limit
        // exactly does not count as truncated. A pair split by the cut is mended by
        // replaceLoneSurrogates().
        const qsizetype room = m_limit - m_out.text.size();
        if (text.size() > room) {
            text = text.first(room);
            m_out.truncated = true;
            m_done = true;
            if (text.isEmpty())
                return;
        }
        RichText::Run run = currentRun();
        run.start = m_out.text.size();
        run.length = text.size();
        m_out.text.append(text);
        if (!m_out.runs.isEmpty()) {
            RichText::Run &last = m_out.runs.last();
            // Borrowing the last run's position makes the comparison look at formatting alone. If
            // it matches, the last run grows: "a\b0 b" outside bold stays one run of 2 units.
            // Otherwise the real position is put back, starting where the last run ends so that no
            // gap opens.
            run.start = last.start;
            run.length = last.length;
            if (last == run) {
                last.length += text.size();
                return;
            }
            run.start = last.end();
            run.length = text.size();
        }
        m_out.runs.append(std::move(run));
    }

    RichText::Run currentRun() const
    {
        const CharFormat &format = m_groups.back().format;
        RichText::Run run;
        run.bold = format.bold;
        run.italic = format.italic;
        run.underline = format.underline;
        run.strike = format.strike;
        run.foreground = color(format.foreground);
        run.background = color(format.background);
        run.pointSize = format.halfPoints / 2.0;
        // Without an \f of its own the text uses the \deff number. The lookup happens now, so a
        // font defined later does not reach text already appended.
        const auto font = m_fonts.constFind(format.font >= 0 ? format.font : m_defaultFont);
        if (font != m_fonts.constEnd())
            run.fontFamily = *font;
        return run;
    }

    std::optional<Color> color(int index) const
    {
        // Covers the default -1 as well as numbers past the end of the table.
        if (index < 0 || index >= std::ssize(m_colors))
            return std::nullopt;
        return m_colors[static_cast<std::size_t>(index)];
    }

    void paragraphBreak()
    {
        if (!inText())
            return;
        emitUnit(u'\n');
        // Once the output limit is hit the line break was not stored, so the paragraph is left for
        // run() to close.
        if (!m_done)
            finishParagraph();
    }

    void finishParagraph()
    {
        const qsizetype end = m_out.text.size();
        // Empty paragraphs are not recorded, so a final \par adds none after it. "ab\par cd" gives
        // the paragraphs (start 0, length 3) and (start 3, length 2), the break counting in the
        // first.
        if (end > m_paragraphStart)
            m_out.paragraphs.append({.start = m_paragraphStart, .length = end - m_paragraphStart,
                                     .lineSpacing = m_groups.back().lineSpacing});
        m_paragraphStart = end;
    }

    // \u can name half a surrogate pair; a half on its own is not text.
    void replaceLoneSurrogates()
    {
        QString &text = m_out.text;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            // A whole pair is stepped over, or its low half would look alone on the next turn.
            // Replacing one unit by one keeps the offsets in runs and paragraphs valid.
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                ++i;
                continue;
            }
            if (c.isSurrogate())
                text[i] = QChar::ReplacementCharacter;
        }
    }

    // Points into the caller's bytes, which must outlive the parser.
    const char *m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
    qsizetype m_limit;
    // Set when the document's group closes or the limit is hit; append() adds nothing from then
    // on.
    bool m_done = false;
    std::optional<RtfError> m_error;

    std::vector<Group> m_groups;
    RichText m_out;
    qsizetype m_paragraphStart = 0;
    // Text bytes in the document's code page, decoded together so that a double-byte
    // character written as two \'hh stays whole.
    QByteArray m_pending;
    int m_pendingSkip = 0;

    RtfCodePage m_codePage;

    std::vector<std::optional<Color>> m_colors;
    Color m_color;
    bool m_colorHasComponent = false;

    QHash<int, QString> m_fonts;
    int m_fontNumber = -1;
    QByteArray m_fontName;
    int m_defaultFont = -1;
};

} // namespace

RtfParser::Outcome RtfParser::parse(QByteArrayView rtf, qsizetype outputLimit)
{
    // A new parser for each call, since run() does not reset the position, tables or code page.
    return Parser(rtf, outputLimit).run();
}

} // namespace vavi
