#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace app {

// The libraries Pellmar Clipboard ships with and their licences, for the About page: each with
// its licence's name, what it does here and, when the application holds it, the licence's short
// text, shown in a view of our own (a resource cannot be handed to another program). A missing
// text only leaves its "View Licence" out. Read afresh each time a page makes one.
class SettingsAcknowledgements : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Where the texts are, one "<name>.txt" per library; the application's own by default.
    Q_PROPERTY(QString folder READ folder WRITE setFolder NOTIFY entriesChanged)
    // Each { name, sentence, hasText }.
    Q_PROPERTY(QVariantList entries READ entries NOTIFY entriesChanged)

public:
    struct Library {
        QString name;
        QString licence;
        QString use;
    };
    static const QList<Library> &shipped();
    // Texts longer than this are cut: ours are a few hundred bytes.
    static constexpr qint64 maxTextBytes = 64 * 1024;

    using QObject::QObject;

    QString folder() const { return m_folder; }
    void setFolder(const QString &folder);
    QVariantList entries() const;

    // The licence text of the library `name`; empty when there is none.
    Q_INVOKABLE QString licenceText(const QString &name) const;

Q_SIGNALS:
    void entriesChanged();

private:
    QString m_folder = QStringLiteral(":/Pellmar/Settings/Acknowledgements");
};

} // namespace app
