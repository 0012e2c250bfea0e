/*
 * Parses one HTTP answer held in memory. head() reads the status line and settles how the body is
 * framed, response() cuts out or dechunks the body by that framing, and isComplete() uses both to
 * tell a reader when it may stop. No state is kept between calls: each starts again at the first
 * byte, so the caller passes everything received so far.
 */
#include "kit/widgets/dev/HttpAnswer.h"

#include "kit/widgets/dev/ContainerListing.h"

#include <QString>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace kit::HttpAnswer {

namespace {

constexpr QByteArrayView lineEnd = "\r\n";
constexpr QByteArrayView headEnd = "\r\n\r\n";

// A decimal or hexadecimal count with an optional sign, as written; none when it is not one,
// is negative or does not fit.
std::optional<qint64> count(QStringView text, int base)
{
    if (text.isEmpty())
        return std::nullopt;
    QStringView digits = text;
    if (digits.front() == u'+' || digits.front() == u'-')
        digits = digits.sliced(1);
    // The digits are checked here because toLongLong() would also accept blanks around the number.
    // In base 16 "1f" gives 31; "-5" passes this check and is refused below as negative, while
    // "-0" gives 0.
    const bool allDigits = !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [base](QChar c) {
        return (c >= u'0' && c <= u'9') ||
               (base == 16 && ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')));
    });
    if (!allDigits)
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, base);
    if (!ok || value < 0)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<Head> head(QByteArrayView answer)
{
    const qsizetype end = answer.indexOf(headEnd);
    if (end < 0)
        return std::nullopt;
    const QStringList lines = QString::fromUtf8(answer.first(end)).split(u"\r\n"_s);
    const QStringList status = lines.first().split(u' ', Qt::SkipEmptyParts);
    // The reason phrase may be missing, so two pieces are enough. A three-character code could
    // still be "+20", which count() accepts; the sign test below turns it down.
    if (status.size() < 2 || !status[0].startsWith(u"HTTP/1.") || status[1].size() != 3)
        return std::nullopt;
    const std::optional<qint64> code = count(status[1], 10);
    if (!code || status[1].front() == u'+' || status[1].front() == u'-')
        return std::nullopt;

    Head parsed{.status = static_cast<int>(*code), .bodyStart = end + headEnd.size()};
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(u':');
        if (colon < 0)
            continue;
        const QString name = ContainerListing::trimmedOfBlanks(QStringView(lines[i]).left(colon)).toString().toLower();
        const QString value = ContainerListing::trimmedOfBlanks(QStringView(lines[i]).sliced(colon + 1)).toString().toLower();
        // Chunked framing wins in either order: it replaces a length read earlier, and once it is
        // set the content-length branch is skipped.
        if (name == u"transfer-encoding") {
            const QStringList codings = value.split(u',', Qt::SkipEmptyParts);
            // Only the last coding frames the body: "gzip, chunked" is read as chunked, "chunked,
            // gzip" is not.
            if (!codings.isEmpty() && ContainerListing::trimmedOfBlanks(codings.last()) == u"chunked")
                parsed.framing = Framing::chunked;
        } else if (name == u"content-length" && parsed.framing == Framing::untilClose) {
            // The first valid length counts, and a length never overrides chunking.
            if (const std::optional<qint64> length = count(value, 10)) {
                parsed.framing = Framing::length;
                parsed.length = *length;
            }
        }
    }
    // Informational answers, 204 and 304 have no body whatever their head says.
    if (parsed.status <= 199 || parsed.status == 204 || parsed.status == 304) {
        parsed.framing = Framing::length;
        parsed.length = 0;
    }
    return parsed;
}

bool isComplete(QByteArrayView answer)
{
    const std::optional<Head> parsed = head(answer);
    if (!parsed)
        return false;
    switch (parsed->framing) {
    case Framing::length:
        // Surplus bytes do no harm, since response() takes exactly `length` of them.
        return answer.size() - parsed->bodyStart >= parsed->length;
    case Framing::chunked:
        // The suffix test is cheap and spares a full dechunk on reads that do not end this way. It
        // is not enough alone, because chunk data can end in the same five bytes. An answer whose
        // trailers hide the suffix is read until the connection closes.
        return answer.endsWith("0\r\n\r\n") && response(answer).has_value();
    case Framing::untilClose:
        // Without a stated length only the end of the connection shows that the body is whole.
        return false;
    }
    return false;
}

std::optional<Response> response(QByteArrayView answer)
{
    const std::optional<Head> parsed = head(answer);
    if (!parsed)
        return std::nullopt;
    const QByteArrayView body = answer.sliced(parsed->bodyStart);
    switch (parsed->framing) {
    case Framing::length:
        // A body cut short gives none, not a partial one.
        if (body.size() < parsed->length)
            return std::nullopt;
        return Response{parsed->status, body.first(static_cast<qsizetype>(parsed->length)).toByteArray()};
    case Framing::chunked: {
        std::optional<QByteArray> data = dechunk(body);
        if (!data)
            return std::nullopt;
        return Response{parsed->status, std::move(*data)};
    }
    case Framing::untilClose:
        return Response{parsed->status, body.toByteArray()};
    }
    return std::nullopt;
}

std::optional<QByteArray> dechunk(QByteArrayView body)
{
    QByteArray data;
    qsizetype position = 0;
    // Each turn reads one size line and its data. In "3\r\nabc\r\n0\r\n\r\n" the first line ends
    // at 1, the data starts at 3, `position` moves to 6 and past the line end to 8, and the size 0
    // there returns "abc".
    for (;;) {
        const qsizetype end = body.indexOf(lineEnd, position);
        if (end < 0)
            return std::nullopt;
        const QString line = QString::fromUtf8(body.sliced(position, end - position));
        // Drops a chunk extension after ";". Without one indexOf() gives -1, and left(-1) keeps
        // the whole line.
        const QStringView size = ContainerListing::trimmedOfBlanks(QStringView(line).left(line.indexOf(u';')));
        const std::optional<qint64> length = count(size, 16);
        if (!length)
            return std::nullopt;
        const qsizetype dataStart = end + lineEnd.size();
        if (*length == 0)
            return data;
        // Compared by subtraction, because adding to a huge `length` could overflow. The 2
        // reserves room for the line end after the data, which keeps the sliced() calls below in
        // range.
        if (*length > body.size() - dataStart - 2)
            return std::nullopt;
        data.append(body.sliced(dataStart, static_cast<qsizetype>(*length)));
        position = dataStart + static_cast<qsizetype>(*length);
        if (body.sliced(position, 2) != lineEnd)
            return std::nullopt;
        position += lineEnd.size();
    }
}

} // namespace kit::HttpAnswer
