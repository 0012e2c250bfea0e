#pragma once

#include "kit/foundation/Date.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringView>
#include <QUuid>

#include <optional>
#include <utility>

namespace kit {

// One quick note of the shared document "notes". Its id never changes; its text is kept as
// written, white space included.
struct QuickNote {
    // How a stored note writes its dates: the shared document as numbers, the older notes
    // files as internet date-time texts.
    enum class DateForm { seconds, iso8601 };

    QUuid id;
    QString text;
    Date created = distantPast;
    Date modified = distantPast;
    bool pinned = false;

    static QuickNote make(const QUuid &id, QString text, Date created, std::optional<Date> modified = std::nullopt,
                          bool pinned = false);

    // Empty once white space and line breaks are trimmed at both ends.
    bool isBlank() const { return isBlank(text); }
    static bool isBlank(QStringView text);
    // Texts as the user reads them: canonically equivalent texts (an "é" typed as one
    // character or as "e" and a combining accent) are the same text.
    static bool sameText(QStringView a, QStringView b);

    // The first line with text, trimmed of white space, and the lines after it joined by
    // line feeds and trimmed at both ends. Every line-break character ends a line of its
    // own, so CR LF leaves an empty line.
    std::pair<QString, QString> titleAndBody() const;

    // Nothing when the element is no object or has no UUID text under "id"; every other
    // flaw takes the field's default, a missing date the other one.
    static std::optional<QuickNote> fromJson(const QJsonValue &element, DateForm dates = DateForm::seconds);
    QJsonObject toJson() const;

    friend bool operator==(const QuickNote &a, const QuickNote &b)
    {
        return a.id == b.id && a.created == b.created && a.modified == b.modified && a.pinned == b.pinned
            && sameText(a.text, b.text);
    }
};

} // namespace kit
