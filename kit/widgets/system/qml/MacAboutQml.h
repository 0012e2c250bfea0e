#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace kit {

// The computer's description for views: `about` is a map of "model", "chip" (undefined when
// unknown), "system" and "symbol", undefined until the facts are read. They are read once,
// off the UI thread, when the object is made.
class MacAboutQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(MacAbout)
    Q_PROPERTY(QVariant about READ about NOTIFY aboutChanged)
public:
    explicit MacAboutQml(QObject *parent = nullptr);
    // Reads under another root folder, as tests do.
    MacAboutQml(const QString &root, QObject *parent);

    QVariant about() const { return m_about; }

Q_SIGNALS:
    void aboutChanged();

private:
    QVariant m_about;
};

} // namespace kit
