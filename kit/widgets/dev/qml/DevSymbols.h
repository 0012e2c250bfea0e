#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace kit {

// The symbols the developer views draw by name ("arrow.triangle.branch", "play.fill"): the
// monitors hand out names as texts, and this table maps each to a line drawing bundled with the
// module. A name is only ever looked up among the bundled drawings: anything but dot-separated
// lower-case words and digits names no drawing, so no name can reach another resource.
class DevSymbols final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(DevSymbols)
    QML_SINGLETON
public:
    using QObject::QObject;

    // Every name the module has a drawing for, sorted.
    static QStringList names();
    // The drawing's address (qrc:/…), or nothing for a name without one.
    static std::optional<QString> drawing(QStringView name);

    Q_INVOKABLE bool has(const QString &name) const { return drawing(name).has_value(); }
    // The drawing's address for an Image's source; empty for a name without one.
    Q_INVOKABLE QString source(const QString &name) const { return drawing(name).value_or(QString()); }
};

} // namespace kit
