/*
 * Builds a modal dialog from QML text and turns whatever ends it into one call of the asker's
 * handler. ask() creates the window and stores the handler; the buttons, Escape and closing all go
 * through the dialog's finish(), which lets the first of them through to answer(). answer() hides
 * the window, sets it aside and runs the handler. A window set aside lives until the next ask() or
 * the destructor.
 */
#include "kit/widgets/menubar/window/HideQuestionWindow.h"

#include <QQmlComponent>
#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// Texts are shown as plain text: an application's name is never read as markup.
constexpr QLatin1StringView dialogQml{R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window

Window {
    id: root
    required property string message
    required property string information
    required property string confirmText
    required property string cancelText
    required property QtObject responder
    property bool answered: false
    function finish(confirmed) {
        if (answered)
            return
        answered = true
        responder.answer(confirmed)
    }
    flags: Qt.Dialog
    modality: Qt.ApplicationModal
    title: message
    width: 420
    height: layout.implicitHeight + 40
    onClosing: finish(false)
    Shortcut {
        sequence: StandardKey.Cancel
        onActivated: root.finish(false)
    }
    ColumnLayout {
        id: layout
        anchors.fill: parent
        anchors.margins: 20
        spacing: 12
        Text {
            Layout.fillWidth: true
            text: root.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.bold: true
        }
        Text {
            Layout.fillWidth: true
            text: root.information
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            Button {
                objectName: "cancel"
                text: root.cancelText
                onClicked: root.finish(false)
            }
            Button {
                objectName: "confirm"
                text: root.confirmText
                highlighted: true
                onClicked: root.finish(true)
            }
        }
    }
}
)"};

} // namespace

HideQuestionWindow::HideQuestionWindow() = default;

HideQuestionWindow::~HideQuestionWindow()
{
    // Before the engine goes, which the windows' items need to their end.
    delete m_window;
    delete m_answeredWindow;
}

void HideQuestionWindow::ask(const Texts &texts, std::function<void(bool confirmed)> answerHandler)
{
    // Runs the first question's handler with false before the new one is stored, and moves its
    // window to m_answeredWindow, which is then deleted below.
    if (m_window)
        answer(false);
    // The window of an earlier answer is not deleted from inside its own button's handler,
    // but here.
    delete m_answeredWindow;
    // Made at the first question and kept for later ones, so an object that never asks has no
    // engine.
    if (!m_engine)
        m_engine = std::make_unique<QQmlEngine>();
    QQmlComponent component(m_engine.get());
    component.setData(QByteArray(dialogQml.data(), dialogQml.size()), QUrl(u"qrc:/Pellmar/MenuBar/HideQuestion.qml"_s));
    // The dialog declares these five properties as required, so creation fails when one is missing
    // or its name here differs from the one in the QML.
    QObject *made = component.createWithInitialProperties({{u"message"_s, texts.message},
                                                           {u"information"_s, texts.information},
                                                           {u"confirmText"_s, texts.confirm},
                                                           {u"cancelText"_s, texts.cancel},
                                                           {u"responder"_s, QVariant::fromValue<QObject *>(this)}});
    auto *window = qobject_cast<QQuickWindow *>(made);
    if (!window) {
        // A dialog that cannot be made asks nothing and changes nothing.
        delete made;
        if (answerHandler)
            answerHandler(false);
        return;
    }
    // Stored once the window exists; the failure path above has already answered through its own
    // parameter and leaves m_answer empty.
    m_answer = std::move(answerHandler);
    m_window = window;
    m_window->show();
    m_window->requestActivate();
}

void HideQuestionWindow::answer(bool confirmed)
{
    // Taken out before anything else, so a second call finds an empty handler and the question is
    // answered once.
    std::function<void(bool)> handler = std::exchange(m_answer, {});
    if (m_window) {
        // Makes finish() return at once from now on. Without it, a late close of this window could
        // answer the question asked after it.
        m_window->setProperty("answered", true);
        m_window->hide();
        m_answeredWindow = m_window;
        m_window = nullptr;
    }
    if (handler)
        handler(confirmed);
}

} // namespace kit
