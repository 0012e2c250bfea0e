import QtQuick
import QtQuick.Dialogs
import QtQuick.Window

// Asks where to save an image copy, or tells that saving it failed. Qt's own dialogs are drawn
// inside a window, so this window is their frame; it closes when the question is answered.
Window {
    id: root

    // "save": the file dialog, proposing `proposedName` in `folder`. "failure": the message.
    required property string question
    required property string proposedName
    required property url folder
    required property string failure

    // The user chose `file`, or cancelled (an empty URL); or read the failure.
    signal answered(url file)

    title: question === "save" ? "Save Image" : "Pellmar Clipboard"
    width: 720
    height: question === "save" ? 520 : 200
    flags: Qt.Dialog
    color: palette.window

    function ask() {
        show()
        requestActivate()
        if (question === "save")
            fileDialog.open()
        else
            messageDialog.open()
    }

    function finish(file) {
        close()
        answered(file)
    }

    FileDialog {
        id: fileDialog
        objectName: "fileDialog"
        parentWindow: root
        fileMode: FileDialog.SaveFile
        currentFolder: root.folder
        selectedFile: root.folder.toString() + "/" + encodeURIComponent(root.proposedName)
        nameFilters: ["Images (*." + root.proposedName.split(".").pop() + ")", "All files (*)"]
        onAccepted: root.finish(selectedFile)
        onRejected: root.finish("")
    }

    MessageDialog {
        id: messageDialog
        objectName: "messageDialog"
        parentWindow: root
        text: "The image couldn’t be saved."
        informativeText: root.failure
        buttons: MessageDialog.Ok
        onAccepted: root.finish("")
        onRejected: root.finish("")
    }

    // Closing the frame by the window manager's button cancels.
    onClosing: if (fileDialog.visible || messageDialog.visible) {
        fileDialog.close()
        messageDialog.close()
        answered("")
    }
}
