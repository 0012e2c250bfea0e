#pragma once

#include "core/texts/VaviSettingsPage.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace app {

// The settings window's table of pages as its sidebar draws them: each page's badge, the pages
// a search finds, and the version line under the application's name. Views read it as the
// singleton `SettingsPages`.
class SettingsPages final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SettingsPages)
    QML_SINGLETON
public:
    struct Badge {
        QString symbol;
        QColor colour;
    };

    using QObject::QObject;

    // Every page the search finds, in sidebar order; blanks alone find every page. Worked out
    // afresh on each call.
    static QList<vavi::VaviSettingsPage> matchList(QStringView search);
    // "Version " and the first blank-separated piece of `version`, or the whole of it when it
    // has no piece.
    static QString versionLine(const QString &version);
    // The same in both appearances.
    static Badge badge(vavi::VaviSettingsPage page);

    // For views: the found pages as { page, title, symbol, colour } in sidebar order.
    Q_INVOKABLE QVariantList rows(const QString &search) const;
    Q_INVOKABLE QString line(const QString &version) const { return versionLine(version); }
    // The title of a page by case name; empty for no page.
    Q_INVOKABLE QString title(const QString &page) const;
};

} // namespace app
