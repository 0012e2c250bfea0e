#include "app/settings/recorder/ShortcutRecording.h"

#include "app/settings/pages/SettingsValues.h"
#include "app/common/keys/ShortcutKeyCaps.h"
#include "app/settings/recorder/ShortcutRecorders.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/texts/VaviShortcutCheck.h"
#include "kit/foundation/EnumNames.h"
#include "platform/KeyCaption.h"
#include "platform/x11/keys/ShortcutKeySyms.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

namespace app {

namespace {

constexpr quint32 escapeKeyCode = 53;

// The X keysyms of the modifier and lock keys (Shift_L to Hyper_R, the ISO level and group
// keys, Num Lock, Scroll Lock): pressed alone they are no chord yet.
bool isModifierKeySym(quint32 keySym)
{
    return (keySym >= 0xffe1 && keySym <= 0xffee) || (keySym >= 0xfe01 && keySym <= 0xfe0f) || keySym == 0xff7f
           || keySym == 0xff14;
}

// The keysym of a pressed key. The X platform hands it over with the event; platforms without
// one (offscreen, Wayland) give only Qt's key, whose Latin-1 keys are their own keysyms and whose
// other keys the shortcut table holds are named here.
std::optional<quint32> keySymOf(const QKeyEvent &event)
{
    if (event.nativeVirtualKey() != 0)
        return event.nativeVirtualKey();
    const int key = event.key();
    if (key >= 0x20 && key <= 0xff)
        return static_cast<quint32>(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F20)
        return static_cast<quint32>(0xffbe + (key - Qt::Key_F1));
    struct Named {
        int key;
        quint32 keySym;
    };
    static constexpr Named named[] = {
        {Qt::Key_Escape, 0xff1b}, {Qt::Key_Tab, 0xff09},    {Qt::Key_Backtab, 0xfe20}, {Qt::Key_Return, 0xff0d},
        {Qt::Key_Enter, 0xff8d},  {Qt::Key_Backspace, 0xff08}, {Qt::Key_Delete, 0xffff}, {Qt::Key_Insert, 0xff63},
        {Qt::Key_Home, 0xff50},   {Qt::Key_End, 0xff57},    {Qt::Key_PageUp, 0xff55},  {Qt::Key_PageDown, 0xff56},
        {Qt::Key_Left, 0xff51},   {Qt::Key_Up, 0xff52},     {Qt::Key_Right, 0xff53},   {Qt::Key_Down, 0xff54},
        // The modifiers and locks, which alone are no chord.
        {Qt::Key_Shift, 0xffe1},  {Qt::Key_Control, 0xffe3}, {Qt::Key_CapsLock, 0xffe5}, {Qt::Key_Meta, 0xffe7},
        {Qt::Key_Alt, 0xffe9},    {Qt::Key_Super_L, 0xffeb}, {Qt::Key_Super_R, 0xffec}, {Qt::Key_Hyper_L, 0xffed},
        {Qt::Key_Hyper_R, 0xffee}, {Qt::Key_AltGr, 0xfe03},  {Qt::Key_NumLock, 0xff7f}, {Qt::Key_ScrollLock, 0xff14},
    };
    for (const Named &entry : named) {
        if (entry.key == key)
            return entry.keySym;
    }
    return std::nullopt;
}

// Ctrl is ⌘, Alt ⌥, Super ⌃ and Shift ⇧; the locks and the keypad flag are no modifiers.
vavi::VaviShortcut::Modifiers modifiersOf(Qt::KeyboardModifiers held)
{
    using Modifiers = vavi::VaviShortcut::Modifiers;
    Modifiers modifiers;
    if (held & Qt::ControlModifier)
        modifiers.insert(Modifiers::command);
    if (held & Qt::AltModifier)
        modifiers.insert(Modifiers::option);
    if (held & Qt::MetaModifier)
        modifiers.insert(Modifiers::control);
    if (held & Qt::ShiftModifier)
        modifiers.insert(Modifiers::shift);
    return modifiers;
}

} // namespace

ShortcutRecording::ShortcutRecording(QQuickItem *parent) : QQuickItem(parent) {}

ShortcutRecording::~ShortcutRecording()
{
    // The views bound to the item are going with it: the hooks run, no signal is sent.
    m_destroying = true;
    stop();
}

QObject *ShortcutRecording::engine() const
{
    return m_engine.data();
}

void ShortcutRecording::setEngine(QObject *engine)
{
    if (!bindSettingsEngine(m_engine, engine, this, [this] { Q_EMIT shortcutChanged(); }))
        return;
    Q_EMIT engineChanged();
    Q_EMIT shortcutChanged();
}

QString ShortcutRecording::slotName() const
{
    return kit::enumName(m_slot);
}

void ShortcutRecording::setSlotName(const QString &name)
{
    const std::optional<vavi::VaviShortcutSlot> slot = kit::enumFromName<vavi::VaviShortcutSlot>(name);
    if (!slot || *slot == m_slot)
        return;
    m_slot = *slot;
    Q_EMIT slotChanged();
    Q_EMIT shortcutChanged();
}

QObject *ShortcutRecording::recorders() const
{
    return m_recorders.data();
}

void ShortcutRecording::setRecorders(QObject *recorders)
{
    auto *typed = qobject_cast<ShortcutRecorders *>(recorders);
    if (typed == m_recorders)
        return;
    // The hub that saw the start must see the end.
    stop();
    m_recorders = typed;
    Q_EMIT recordersChanged();
}

std::optional<vavi::VaviShortcut> ShortcutRecording::shortcut() const
{
    if (!m_engine)
        return std::nullopt;
    return vavi::currentShortcut(m_slot, m_engine->settings());
}

QStringList ShortcutRecording::caps() const
{
    const std::optional<vavi::VaviShortcut> stored = shortcut();
    if (!stored)
        return {};
    QStringList caps = shortcutKeyCaps(*stored);
    for (QString &cap : caps)
        cap = platform::keyCaption(cap);
    return caps;
}

QString ShortcutRecording::advisory() const
{
    const std::optional<vavi::VaviShortcut> stored = shortcut();
    if (!stored)
        return {};
    const std::optional<QString> hint = vavi::VaviShortcutCheck::hint(*stored);
    return hint ? shortcutSentence(*hint, *stored) : QString();
}

void ShortcutRecording::toggle()
{
    if (m_recording)
        stop();
    else
        start();
}

void ShortcutRecording::start()
{
    if (m_recording)
        return;
    setProblem({});
    m_recording = true;
    Q_EMIT recordingChanged();
    if (m_recorders)
        m_recorders->began(*this);
    if (QCoreApplication *application = QCoreApplication::instance()) {
        application->installEventFilter(this);
        m_filtering = true;
    }
    watchWindow(window());
}

void ShortcutRecording::stop()
{
    if (!m_recording)
        return;
    m_recording = false;
    QObject::disconnect(m_windowWatch);
    const bool filtered = m_filtering;
    if (m_filtering) {
        if (QCoreApplication *application = QCoreApplication::instance())
            application->removeEventFilter(this);
        m_filtering = false;
    }
    if (filtered && m_recorders)
        m_recorders->ended(*this);
    if (!m_destroying)
        Q_EMIT recordingChanged();
}

void ShortcutRecording::clear()
{
    write(std::nullopt);
    setProblem({});
}

bool ShortcutRecording::eventFilter(QObject *watched, QEvent *event)
{
    // Every key the application receives is the recorder's: a shortcut override accepted and
    // eaten keeps menus and shortcuts from acting, and the press itself is read and eaten.
    // One press reaches the filter once for every object it travels through, so only the one
    // addressed to a window, where the platform delivers it, is read.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        if (watched->isWindowType())
            press(static_cast<const QKeyEvent &>(*event));
        return true;
    }
    return QQuickItem::eventFilter(watched, event);
}

void ShortcutRecording::press(const QKeyEvent &event)
{
    const std::optional<quint32> keySym = keySymOf(event);
    if (event.key() == Qt::Key_Escape || (keySym && platform::keyCodeOfKeySym(*keySym) == escapeKeyCode)) {
        stop();
        return;
    }
    if (keySym && isModifierKeySym(*keySym))
        return;
    // A key the shortcut table does not hold cannot be grabbed, so it is not stored either.
    const std::optional<quint32> keyCode = keySym ? platform::keyCodeOfKeySym(*keySym) : std::nullopt;
    if (!keyCode || !m_engine)
        return;
    const vavi::VaviShortcut candidate{*keyCode, modifiersOf(event.modifiers())};
    if (const std::optional<QString> refusal =
            vavi::VaviShortcutCheck::problem(candidate, m_slot, m_engine->settings())) {
        setProblem(shortcutSentence(*refusal, candidate));
        return;
    }
    // Written first, so the end hook applies the global shortcuts with the new one; an earlier
    // refusal of this recording stays beside it until the next start.
    write(candidate);
    stop();
}

void ShortcutRecording::write(const std::optional<vavi::VaviShortcut> &shortcut)
{
    if (!m_engine)
        return;
    const vavi::VaviShortcutSlot slot = m_slot;
    m_engine->updateSettings([&](vavi::VaviSettings &settings) {
        switch (slot) {
        case vavi::VaviShortcutSlot::panel:
            settings.panel.fallback = shortcut;
            break;
        case vavi::VaviShortcutSlot::mainWindow:
            settings.libraryShortcut = shortcut;
            break;
        case vavi::VaviShortcutSlot::pause:
            settings.window.pauseShortcut = shortcut;
            break;
        }
    });
}

void ShortcutRecording::setProblem(const QString &problem)
{
    if (problem == m_problem)
        return;
    m_problem = problem;
    Q_EMIT problemChanged();
}

void ShortcutRecording::watchWindow(QQuickWindow *window)
{
    QObject::disconnect(m_windowWatch);
    if (!window)
        return;
    m_windowWatch = connect(window, &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible)
            stop();
    });
}

void ShortcutRecording::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemSceneChange) {
        // Another window, or none: the recording belonged to the window it started in.
        stop();
    } else if (change == ItemVisibleHasChanged && !value.boolValue) {
        stop();
    }
    QQuickItem::itemChange(change, value);
}

} // namespace app
