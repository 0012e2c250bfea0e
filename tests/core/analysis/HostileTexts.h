#pragma once

#include <QList>
#include <QString>

#include <utility>

// Texts no recogniser may stumble over: each must get a plain "no" quickly, without a crash,
// an undefined operation or a runaway pattern search.
namespace hostiletexts {

// Built once per test run: the large texts take a moment to fill.
inline const QList<std::pair<const char *, QString>> &texts()
{
    static const QList<std::pair<const char *, QString>> all = [] {
        constexpr qsizetype tenMegabytes = 10 * 1024 * 1024;
        QString oneCluster(1024 * 1024, QChar(0x0301));
        oneCluster.prepend(u'a');
        return QList<std::pair<const char *, QString>>{
            {"empty", QString()},
            {"blank", QStringLiteral(" \t\n\r\u2028 ")},
            {"10 MB of letters", QString(tenMegabytes, u'a')},
            {"10 MB of digits", QString(tenMegabytes, u'7')},
            {"10 MB of line breaks", QString(tenMegabytes, u'\n')},
            {"10 MB of opening parentheses", QStringLiteral("f") + QString(tenMegabytes, u'(')},
            {"a cluster of a million combining marks", oneCluster},
            {"lone high surrogate", QString(QChar(0xD800))},
            {"lone low surrogate inside digits", QStringLiteral("12") + QChar(0xDC00) + QStringLiteral("34")},
            {"surrogate at the end of a colour", QStringLiteral("#ff8800") + QChar(0xD83D)},
            {"NUL characters", QStringLiteral("12") + QChar(0) + QStringLiteral("34")},
            {"NUL inside a colour", QStringLiteral("rgb(1") + QChar(0) + QStringLiteral(", 2, 3)")},
        };
    }();
    return all;
}

} // namespace hostiletexts
