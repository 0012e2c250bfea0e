#pragma once

#include "kit/widgets/shell/ShellCommandRunner.h"
#include "kit/widgets/shell/ShellCommandTerminal.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace kit {

// The shell commands' runner and terminal launcher as types of the module, made by the host and
// handed to the views; neither can be made from QML.
struct ShellCommandRunnerType {
    Q_GADGET
    QML_FOREIGN(kit::ShellCommandRunner)
    QML_NAMED_ELEMENT(ShellCommandRunner)
    QML_UNCREATABLE("made by the host")
};

struct ShellCommandTerminalType {
    Q_GADGET
    QML_FOREIGN(kit::ShellCommandTerminal)
    QML_NAMED_ELEMENT(ShellCommandTerminal)
    QML_UNCREATABLE("made by the host")
};

} // namespace kit
