#include "app/shell/VaviHotKeys.h"

#include "kit/system/AccessibilityWatcher.h"

namespace app {

namespace {

// A double tap is two presses of at most a quarter second, at most 0.3 s apart.
constexpr double longestPress = 0.25;
constexpr double longestGap = 0.3;

} // namespace

VaviHotKeys::VaviHotKeys(platform::HotKeys &keys, platform::ModifierMonitor &monitor,
                         kit::AccessibilityWatcher *accessibility)
    : m_keys(keys), m_monitor(monitor), m_accessibility(accessibility)
{
}

VaviHotKeys::~VaviHotKeys()
{
    if (m_accessWatch)
        QObject::disconnect(*m_accessWatch);
}

void VaviHotKeys::apply(const vavi::VaviSettings &settings)
{
    unregisterAll();
    if (settings.panel.fallback)
        registerKey(Which::panel, *settings.panel.fallback);
    if (settings.libraryShortcut)
        registerKey(Which::library, *settings.libraryShortcut);
    if (settings.window.pauseShortcut)
        registerKey(Which::pause, *settings.window.pauseShortcut);
    m_trigger = settings.panel.trigger;
    installTapMonitors();
    if (!m_accessWatch && m_accessibility) {
        // The watcher outlives no one here: the connection ends with this object or with it.
        m_accessWatch = QObject::connect(m_accessibility, &kit::AccessibilityWatcher::changed, [this](bool granted) {
            if (granted)
                installTapMonitors();
        });
    }
}

void VaviHotKeys::unregisterAll()
{
    m_refs.clear();
    m_status.clear();
    removeTapMonitors();
}

void VaviHotKeys::registerKey(Which which, const vavi::VaviShortcut &shortcut)
{
    if (!shortcut.isValid())
        return;
    // A new grab of this key replaces the old one, which lets the chord go first.
    m_refs.erase(which);
    const qint64 id = static_cast<qint64>(which) + 1;
    auto grab = m_keys.grab(shortcut, [this, id] { fire(id); });
    m_status[which] = grab ? 0 : grab.error();
    if (grab)
        m_refs.emplace(which, std::move(*grab));
}

void VaviHotKeys::removeTapMonitors()
{
    m_tapMonitors.clear();
    m_tap.reset();
}

void VaviHotKeys::installTapMonitors()
{
    removeTapMonitors();
    const std::optional<vavi::VaviShortcut::Modifiers> watched = vavi::modifier(m_trigger);
    if (!watched)
        return;
    m_tap = vavi::VaviModifierTap(*watched, longestPress, longestGap);
    // One raw watch sees the keys whichever window has the focus, this program's own included.
    m_tapMonitors.push_back(m_monitor.watch([this](platform::ModifierMonitor::Event event) { handle(event); }));
}

void VaviHotKeys::handle(const platform::ModifierMonitor::Event &event)
{
    using Kind = platform::ModifierMonitor::Event::Kind;
    switch (event.kind) {
    case Kind::keyDown: m_tap.keyDown(event.time); break;
    case Kind::mouseDown: m_tap.mouseDown(event.time); break;
    case Kind::flagsChanged:
        if (m_tap.flagsChanged(event.held, event.time) && onPress)
            onPress(Which::panel);
        break;
    }
}

void VaviHotKeys::fire(qint64 id)
{
    if (id < 1 || id > 3)
        return;
    if (onPress)
        onPress(static_cast<Which>(id - 1));
}

} // namespace app
