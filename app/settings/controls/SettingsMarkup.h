#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace app {

// The rich text of a settings footnote, built from escaped pieces so that no text given to it is
// ever read as markup. Views read it as the singleton `SettingsMarkup`.
class SettingsMarkup final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SettingsMarkup)
    QML_SINGLETON
public:
    // What a footnote's link points to: only a marker that its own click handler answers.
    static constexpr QLatin1StringView linkMarker{"pellmar-clip-settings:page"};

    using QObject::QObject;

    // `text` alone; with a link, text, a space, the link in semibold `linkColour` and a full
    // stop. The colour is written into the link's own style: rich text draws a styled link in
    // its default blue whatever colour the view asks links to take.
    static QString footnote(const QString &text, const QString &link, const QColor &linkColour);
    Q_INVOKABLE QString footnoteText(const QString &text, const QString &link, const QColor &linkColour) const
    {
        return footnote(text, link, linkColour);
    }
};

} // namespace app
