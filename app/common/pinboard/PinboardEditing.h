#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vavi {
class VaviLibraryViewModel;
}

namespace app {

// What the pinboard editor reads and changes, over the library's view model: a board's current
// name, colour and symbol by its id, the colours and symbols a board may take and their labels,
// and the four edits. Boards are named by their ids as text, so a view holds no stale copy of a
// board; `revision` moves whenever the engine publishes its boards. A colour or symbol outside
// the lists and an id that names no board change nothing. Made by the view that shows the
// editor, over the view model it is given; main thread only.
class PinboardEditing : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The library's view model (a vavi::VaviLibraryViewModel); any other object is taken as none.
    Q_PROPERTY(QObject *model READ modelObject WRITE setModelObject NOTIFY modelChanged)
    Q_PROPERTY(QStringList colours READ colours CONSTANT)
    Q_PROPERTY(QStringList symbols READ symbols CONSTANT)
    Q_PROPERTY(int revision READ revision NOTIFY boardsChanged)

public:
    explicit PinboardEditing(QObject *parent = nullptr);

    QObject *modelObject() const;
    void setModelObject(QObject *model);
    static QStringList colours();
    static QStringList symbols();
    int revision() const { return m_revision; }

    // {id, name, color, symbol} of the board, or an empty map when no board has that id.
    Q_INVOKABLE QVariantMap board(const QString &id) const;
    Q_INVOKABLE void rename(const QString &id, const QString &name);
    Q_INVOKABLE void recolour(const QString &id, const QString &colour);
    Q_INVOKABLE void setSymbol(const QString &id, const QString &symbol);
    Q_INVOKABLE void remove(const QString &id);

    // "Graphite" and the other colour names with a capital first letter.
    Q_INVOKABLE static QString colourLabel(const QString &colour);
    // The symbol's name as words: ".fill" left out wherever it stands, dots read as spaces.
    Q_INVOKABLE static QString symbolLabel(const QString &symbol);

Q_SIGNALS:
    void modelChanged();
    void boardsChanged();

private:
    static std::optional<QUuid> idOf(const QString &id);
    void published();

    QPointer<vavi::VaviLibraryViewModel> m_model;
    QMetaObject::Connection m_watch;
    int m_revision = 0;
};

} // namespace app
