/*
 * Joins a status item, a panel and a stored setting. A click on the item is kept as a point and
 * handed to the click object, which decides and calls back to open or close the panel. Whether the
 * item is shown is read from the user defaults, which the switch and the confirmed question write
 * before the visibility is applied. The callbacks left with the item and the question hold guarded
 * pointers, because they may run after the icon is gone.
 */
#include "kit/widgets/menubar/MenuBarIcon.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// Status areas draw icons of 16 to 48 pixels; a larger picture only costs the bus.
constexpr int largestIcon = 64;

// Shrinks to fit and never enlarges, keeping the proportions: 128 by 64 becomes 64 by 32, while 20
// by 20 stays as it is.
QImage fittedIcon(const QImage &image)
{
    if (image.width() <= largestIcon && image.height() <= largestIcon)
        return image;
    return image.scaled(largestIcon, largestIcon, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// A point another program sent is held to the screens, so a panel placed at it is seen.
QPoint onScreen(QPoint point)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return point;
    // The virtual geometry spans all screens of the desktop, and its right and bottom are the last
    // pixels inside: on a single screen 1920 wide starting at 0, an x of 5000 becomes 1919.
    const QRect area = screen->virtualGeometry();
    return QPoint(std::clamp(point.x(), area.left(), area.right()), std::clamp(point.y(), area.top(), area.bottom()));
}

} // namespace

MenuBarIcon::MenuBarIcon(StatusItem &item, UserDefaults &defaults, QImage image, QString accessibilityLabel,
                         Calls calls, Pointer pointer, QObject *parent)
    : QObject(parent),
      m_item(item),
      m_defaults(defaults),
      m_image(fittedIcon(image)),
      m_label(std::move(accessibilityLabel)),
      m_calls(std::move(calls)),
      m_pointer(std::move(pointer))
{
    const QPointer<MenuBarIcon> self(this);
    m_clicks = std::make_unique<MenuBarItemClicks>(
        MenuBarItemClicks::Actions{
            .open = [self] {
                if (!self)
                    return false;
                // The open call returns nothing, so true means only that it was made; from then on
                // the rules count the panel as open.
                self->m_calls.open(self->m_lastActivation);
                return true;
            },
            .close = [self] {
                if (self)
                    self->m_calls.close();
            },
            .pointerIsInPanel = [self] { return self && self->pointerIsInPanel(); },
        },
        MenuBarItemClicks::System{
            .usesSessions = false,
            .cancelSession = [] {},
            // The status area draws no pressed state of its items.
            .highlight = [](bool) {},
            .mouseIsDown = [self] { return self && self->m_pointer.buttonsDown(); },
            .now = [self] { return self ? self->m_pointer.now() : 0.0; },
        });
    m_item.setActivationHandler([self](QPoint point) {
        if (!self)
            return;
        // The point must be stored before the click is passed on, because the open action reads it
        // during that call.
        self->m_lastActivation = onScreen(point);
        self->m_clicks->clickedButton();
    });
    // Comes last, since it may show the item, whose clicks need the handler, or close the panel
    // through the click object.
    applyVisibility();
}

bool MenuBarIcon::showsIcon(const UserDefaults &defaults)
{
    // Only a real false or the exact text "false" hides the icon; a number 0 or the text "no"
    // counts as no truth value and shows it.
    const QVariant value = defaults.value(QString(showsIconKey));
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // The INI file keeps a truth value as its text.
    if (value.typeId() == QMetaType::QString && (value.toString() == "true"_L1 || value.toString() == "false"_L1))
        return value.toString() == "true"_L1;
    return true;
}

void MenuBarIcon::setShowsIcon(bool shows)
{
    m_defaults.setValue(QString(showsIconKey), shows);
    m_defaults.sync();
    // The visibility is worked out from the stored default and not from the argument, so the value
    // has to be written first.
    applyVisibility();
}

void MenuBarIcon::applyVisibility()
{
    const bool shows = showsIcon();
    // Compared with the item's own state, so applying the same setting twice neither shows nor
    // withdraws it again.
    if (shows == m_item.isShown())
        return;
    if (!shows) {
        m_clicks->closePanel();
        m_item.withdraw();
        return;
    }
    m_item.show(m_image, m_label);
}

void MenuBarIcon::setLog(std::function<void(const QString &)> log)
{
    m_clicks->setLog(std::move(log));
}

QRect MenuBarIcon::contentRect(const QRect &frame, const QMargins &room)
{
    // Screen y grows downwards here: the content begins below the room at the top.
    return QRect(frame.x() + room.left(), frame.y() + room.top(),
                 std::max(0, frame.width() - room.left() - room.right()),
                 std::max(0, frame.height() - room.top() - room.bottom()));
}

bool MenuBarIcon::pointerIsInPanel() const
{
    if (!m_panel || !m_panel->isVisible())
        return false;
    // The pointer position must be in the same global coordinates as the frame geometry. The
    // transparent room counts as outside: with 10 on each side of a 300 by 200 frame, only the
    // inner 280 by 180 counts.
    return contentRect(m_panel->frameGeometry(), m_panelRoom).contains(m_pointer.position());
}

void MenuBarIcon::confirmHide(const QString &appName, HideQuestion &question)
{
    // The panel closes before the question is asked, and cancelling does not open it again.
    m_clicks->closePanel();
    question.ask(hideTexts(appName), [self = QPointer(this)](bool confirmed) {
        if (self && confirmed)
            self->setShowsIcon(false);
    });
}

HideQuestion::Texts MenuBarIcon::hideTexts(const QString &appName)
{
    return HideQuestion::Texts{
        .message = u"Hide the menu bar icon?"_s,
        .information = appName + u" keeps running. To show the icon again, open "_s + appName +
                       u" from the application menu: Settings opens, with the switch in General."_s,
        .confirm = u"Hide Icon"_s,
        .cancel = u"Cancel"_s,
    };
}

} // namespace kit
