#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>

#include <optional>

namespace kit {

// One widget of the sibling widget application, as it keeps them in its preferences: a data
// value under "widgets" holding a JSON array of {"id", "kind", "options"}. Only read, for the
// one-time imports of the widget documents; never written anywhere.
struct OstrelWidgetRecord {
    static constexpr QLatin1StringView domain{"app.orlanthe.ostrel"};
    static constexpr QLatin1StringView widgetsKey{"widgets"};

    QUuid id;
    QString kind;
    // The widget's settings; their keys depend on the kind.
    QMap<QString, QString> options;

    // The widgets of the preferences domain `domainName`, read afresh at every call; empty when
    // there is no value, it is not data, or the domain is not one file name.
    static QList<OstrelWidgetRecord> load(const QString &domainName);
    // Every element that is an object with UUID text under "id" and text under "kind", in
    // array order, repeats included. Options that are not all texts read as none. Anything
    // that is no JSON array gives an empty list.
    static QList<OstrelWidgetRecord> records(const QByteArray &data);
    static std::optional<OstrelWidgetRecord> fromJson(const QJsonValue &element);

    friend bool operator==(const OstrelWidgetRecord &, const OstrelWidgetRecord &) = default;
};

} // namespace kit
