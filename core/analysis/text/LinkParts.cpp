#include "core/analysis/text/LinkParts.h"

#include "core/analysis/text/StripTracking.h"
#include "kit/foundation/Graphemes.h"

#include <vector>

namespace vavi {

namespace {

// A separator the split looks for, where it stands in the text. Only a character that is a
// whole cluster on its own counts.
struct Mark {
    qsizetype at = 0;
    char16_t character = 0;
};

std::vector<Mark> marks(QStringView text)
{
    std::vector<Mark> found;
    kit::forEachGrapheme(text, [&](QStringView cluster) {
        if (cluster.size() != 1)
            return;
        const char16_t c = cluster.front().unicode();
        if (c == u'#' || c == u'?' || c == u'&' || c == u'=')
            found.push_back({cluster.data() - text.data(), c});
    });
    return found;
}

// The name of the part [begin, end): its first run of characters other than "=".
// `equals` lists where "=" stands inside the part, in order.
QString partName(QStringView text, qsizetype begin, qsizetype end, const std::vector<qsizetype> &equals)
{
    qsizetype start = begin;
    auto next = equals.begin();
    while (next != equals.end() && *next == start) {
        ++start;
        ++next;
    }
    const qsizetype stop = next == equals.end() ? end : *next;
    return text.sliced(start, stop - start).toString().toLower();
}

} // namespace

LinkParts linkParts(QStringView text)
{
    const std::vector<Mark> found = marks(text);
    LinkParts parts;

    qsizetype end = text.size();
    for (const Mark &mark : found) {
        if (mark.character == u'#') {
            end = mark.at;
            break;
        }
    }
    parts.fragment = text.sliced(end).toString();

    auto question = found.begin();
    while (question != found.end() && question->at < end && question->character != u'?')
        ++question;
    if (question == found.end() || question->at >= end) {
        parts.base = text.first(end).toString();
        return parts;
    }
    parts.base = text.first(question->at).toString();

    // Every part of the query with its tracking verdict; strikes are settled once all are known.
    struct Part {
        qsizetype begin = 0;
        qsizetype end = 0;
        bool tracking = false;
    };
    std::vector<Part> query;
    std::vector<qsizetype> equals;
    qsizetype begin = question->at + 1;
    const auto closePart = [&](qsizetype partEnd) {
        const bool tracking = trackingParameters().contains(partName(text, begin, partEnd, equals));
        query.push_back({begin, partEnd, tracking});
        equals.clear();
    };
    for (auto mark = question + 1; mark != found.end() && mark->at < end; ++mark) {
        if (mark->character == u'&') {
            closePart(mark->at);
            begin = mark->at + 1;
        } else if (mark->character == u'=') {
            equals.push_back(mark->at);
        }
    }
    closePart(end);

    bool allTracking = true;
    for (const Part &part : query) {
        if (part.tracking)
            ++parts.trackingCount;
        else
            allTracking = false;
    }
    parts.pieces.reserve(qsizetype(query.size()));
    for (std::size_t i = 0; i < query.size(); ++i) {
        const Part &part = query[i];
        // The separator stands just before the part: "?" for the first, "&" for the others.
        parts.pieces.append({text.sliced(part.begin - 1, part.end - part.begin + 1).toString(),
                             part.tracking && (i > 0 || allTracking)});
    }
    return parts;
}

} // namespace vavi
