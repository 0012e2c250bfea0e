#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vavi {
class VaviLibraryViewModel;
}

namespace app {

class LibraryActions;
class LibraryUIState;

// What a pinboard page shows of its board beyond the listed copies: the board the library's
// section names, with its name, colour and symbol, the count of all its copies whatever the
// search, and the subtitle made of it; and the page's one action of its own, pasting the whole
// board as a stack. Follows the section, the boards and the history as they change. Made by
// the page over the view model and the window's actions; main thread only.
class PinboardPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The library's view model (a vavi::VaviLibraryViewModel) and the window's actions (an
    // app::LibraryActions); any other object is taken as none.
    Q_PROPERTY(QObject *model READ modelObject WRITE setModelObject NOTIFY modelChanged)
    Q_PROPERTY(QObject *actions READ actionsObject WRITE setActionsObject NOTIFY actionsChanged)
    // The window's UI state (an app::LibraryUIState), whose `editingBoard` opens the editor.
    Q_PROPERTY(QObject *ui READ uiObject WRITE setUiObject NOTIFY uiChanged)
    // Whether the board's editor is open: the UI state names this board as the one edited.
    Q_PROPERTY(bool editing READ editing NOTIFY editingChanged)
    // {id, name, color, symbol} of the board shown, or empty while the section is no board.
    Q_PROPERTY(QVariantMap board READ board NOTIFY boardChanged)
    Q_PROPERTY(QString boardID READ boardID NOTIFY boardChanged)
    Q_PROPERTY(qint64 count READ count NOTIFY boardChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY boardChanged)

public:
    explicit PinboardPageModel(QObject *parent = nullptr);

    QObject *modelObject() const;
    void setModelObject(QObject *model);
    QObject *actionsObject() const;
    void setActionsObject(QObject *actions);
    QObject *uiObject() const;
    void setUiObject(QObject *ui);
    bool editing() const;
    QVariantMap board() const { return m_board; }
    QString boardID() const { return m_board.value(QStringLiteral("id")).toString(); }
    qint64 count() const { return m_count; }
    QString subtitle() const;

    // Hands the board's copies to the panel's paste stack; nothing for an empty board.
    Q_INVOKABLE void pasteAsStack() const;
    // Opens the board's editor; closing it clears the edited board when it is still this one.
    Q_INVOKABLE void edit();
    Q_INVOKABLE void stopEditing();

Q_SIGNALS:
    void modelChanged();
    void actionsChanged();
    void uiChanged();
    void editingChanged();
    void boardChanged();

private:
    void refresh();

    QPointer<vavi::VaviLibraryViewModel> m_model;
    QPointer<LibraryActions> m_actions;
    QPointer<LibraryUIState> m_ui;
    QMetaObject::Connection m_edited;
    QMetaObject::Connection m_section;
    QMetaObject::Connection m_boards;
    QMetaObject::Connection m_history;
    QVariantMap m_board;
    qint64 m_count = 0;
};

} // namespace app
