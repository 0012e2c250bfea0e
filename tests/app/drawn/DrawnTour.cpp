/*
 * Brings a window into one state after another, draws it and hands each picture to lookAt(), whose
 * findings pile up in the tour along with a count of the looks. Every look goes through look(),
 * which settles the window, grabs it and may save the picture. lookAtPopUps() gathers the visible
 * items once, then opens what it finds among them by kind: combo boxes, menus of a menu bar,
 * declared menus, and buttons that make their menu when pressed. The controls are reached by class
 * name and property name through Qt's meta-object system. A pop-up that fails to open becomes a
 * finding itself, so the walk goes on with the next one.
 */
#include "tests/app/drawn/DrawnTour.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <functional>
#include <utility>

namespace drawntest {

namespace {

QString screenName()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QStringLiteral("no screen");
    const QSize size = screen->size() * screen->devicePixelRatio();
    return QStringLiteral("%1x%2@%3").arg(size.width()).arg(size.height()).arg(screen->devicePixelRatio());
}

// An object without the property yields an invalid variant, which reads as false.
bool opened(QObject *popup)
{
    return popup->property("opened").toBool();
}

// Both properties are needed because of the transitions: on opening, "visible" turns true first
// and "opened" only once the enter transition has ended; on closing, "opened" falls first and
// "visible" stays true until the exit transition is over. Returns false when that takes more than
// three seconds.
bool waitOpen(QObject *popup, bool open)
{
    return QTest::qWaitFor([&] { return opened(popup) == open && popup->property("visible").toBool() == open; }, 3000);
}

// What the menu is called in a state's name: its title, else the QML type it is.
QString menuName(QObject *menu)
{
    const QString title = menu->property("title").toString();
    if (!title.isEmpty())
        return title;
    // A type written in QML has a generated class name such as "RowMenu_QMLTYPE_12", of which
    // "RowMenu" is kept. Without an underscore indexOf() gives -1, and left(-1) returns the whole
    // name.
    QString type = QString::fromLatin1(menu->metaObject()->className());
    return type.left(type.indexOf(QLatin1Char('_')));
}

// The menus declared on the items below `root`, once each: a menu made for every row of a
// list is one menu, as the person meets it.
QList<QObject *> menusBelow(const QList<QQuickItem *> &items)
{
    QList<QObject *> menus;
    QSet<QString> seen;
    for (QQuickItem *item : items) {
        // Menus of a menu bar are opened through their titles in lookAtPopUps(), so they are left
        // out here.
        if (item->inherits("QQuickMenuBar") || item->inherits("QQuickMenuBarItem"))
            continue;
        for (QObject *child : item->children()) {
            if (!child->inherits("QQuickMenu") || child->property("visible").toBool())
                continue;
            // A menu inside another menu opens from its entry there.
            if (child->parent() && child->parent()->inherits("QQuickMenu"))
                continue;
            const QQmlContext *context = QQmlEngine::contextForObject(child);
            // Type, name and the QML document it was made in tell menus apart: a delegate's menu
            // has the same three in every row, and only the first one met is kept.
            const QString key = QString::fromLatin1(child->metaObject()->className()) + menuName(child)
                                + (context ? context->baseUrl().toString() : QString());
            if (seen.contains(key))
                continue;
            seen.insert(key);
            menus.append(child);
        }
    }
    return menus;
}

// Scrolls each view above `item` until the item lies inside it, as a person scrolls to a button
// before pressing it; says how to scroll them back.
std::function<void()> scrollIntoView(QQuickItem *item)
{
    // Weak pointers, as a view may be gone by the time it is scrolled back.
    QList<std::pair<QPointer<QQuickItem>, double>> scrolled;
    // Inner views come first, so the item's place in an outer view is measured after the inner one
    // has moved.
    for (QQuickItem *above = item->parentItem(); above; above = above->parentItem()) {
        if (!above->inherits("QQuickFlickable"))
            continue;
        const QQuickItem *content = above->property("contentItem").value<QQuickItem *>();
        if (!content)
            continue;
        // In the content's coordinates the box can be compared with contentY directly.
        const QRectF box = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
        const double now = above->property("contentY").toDouble();
        const double most = std::max(0.0, above->property("contentHeight").toDouble() - above->height());
        double to = now;
        if (box.bottom() > now + above->height())
            to = box.bottom() - above->height();
        // The top edge wins when the item is taller than the view. For a view 400 high over
        // content of 1000, scrolled to 0, an item from 500 to 540 gives 540 - 400 = 140; scrolled
        // to 300, an item from 50 to 90 gives 50. The clamp keeps the view from being scrolled
        // past either end.
        to = std::clamp(std::min(to, box.top()), 0.0, most);
        if (to == now)
            continue;
        scrolled.append({above, now});
        above->setProperty("contentY", to);
    }
    return [scrolled] {
        for (const auto &[view, was] : scrolled) {
            if (view)
                view->setProperty("contentY", was);
        }
    };
}

} // namespace

// The suffix ends every state's name, as in "settings/general light 1280x800@1", so that the same
// state in another scheme or on another screen has a name of its own.
DrawnTour::DrawnTour(QString scheme) : m_suffix(QLatin1Char(' ') + scheme + QLatin1Char(' ') + screenName()) {}

void DrawnTour::settle(QQuickWindow &window, int ms)
{
    QCoreApplication::processEvents();
    if (ms > 0)
        QTest::qWait(ms);
    // The request is itself delivered as an event, hence the second round of events after it.
    window.requestUpdate();
    QCoreApplication::processEvents();
}

QList<QQuickItem *> DrawnTour::visibleItems(QQuickItem *root)
{
    QList<QQuickItem *> found;
    QList<QQuickItem *> queue{root};
    while (!queue.isEmpty()) {
        QQuickItem *next = queue.takeFirst();
        // isVisible() is false for an item with a hidden parent too, so dropping a hidden item
        // with all below it loses nothing. A null root gives an empty list.
        if (!next || !next->isVisible())
            continue;
        found.append(next);
        queue.append(next->childItems());
    }
    return found;
}

void DrawnTour::look(QQuickWindow &window, const QString &state, Picture picture)
{
    // As when a screen reader has just started: every control there is gives its role. The
    // test display has no accessibility bus to say so, so each look tells the controls made
    // since the last.
    QAccessible::setActive(true);
    settle(window);
    // The same picture is examined and saved, so a kept file shows what the findings speak of.
    const QImage drawn = window.grabWindow();
    ++m_states;
    const QString name = state + m_suffix;
    m_findings.append(lookAt(window, drawn, name));
    const QString folder = qEnvironmentVariable("PELLMAR_DRAWN_SHOTS");
    if (picture == Picture::keep && !folder.isEmpty()) {
        QDir().mkpath(folder);
        QString file = name;
        file.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char(' '), QLatin1Char('_'));
        drawn.save(folder + QLatin1Char('/') + file + QStringLiteral(".png"));
    }
}

void DrawnTour::lookAtPopUps(QQuickWindow &window, const QString &state)
{
    // Gathered before anything opens, so the items of an opened pop-up are not walked as part of
    // the window. The pointers are used in all four passes and must outlive them.
    const QList<QQuickItem *> items = visibleItems(window.contentItem());
    for (QQuickItem *item : items) {
        if (item->inherits("QQuickComboBox") && item->isEnabled())
            lookAtPopUpButton(window, item, state);
    }
    for (QQuickItem *item : items) {
        if (item->inherits("QQuickMenuBarItem")) {
            if (QObject *menu = item->property("menu").value<QObject *>())
                lookAtMenu(window, menu, state, item);
        }
    }
    for (QObject *menu : menusBelow(items))
        lookAtMenu(window, menu, state, nullptr);
    // A button that makes its menu when pressed (the panel's and the library's own).
    for (QQuickItem *item : items) {
        // Such a button is known by having both properties, whatever its type.
        if (item->metaObject()->indexOfProperty("openMenu") >= 0 && item->metaObject()->indexOfProperty("items") >= 0
            && item->isEnabled())
            lookAtMadeMenu(window, item, state);
    }
}

void DrawnTour::lookAtMadeMenu(QQuickWindow &window, QQuickItem *button, const QString &state)
{
    // Every way out of this method from here on has to call scrollBack(), or the later states are
    // drawn scrolled.
    const std::function<void()> scrollBack = scrollIntoView(button);
    settle(window);
    const QPointF middle = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, {}, middle.toPoint());
    // The menu ends itself once closed.
    QPointer<QObject> menu;
    const QString name = button->objectName().isEmpty() ? QStringLiteral("menu") : button->objectName();
    if (!QTest::qWaitFor([&] { return (menu = button->property("openMenu").value<QObject *>()) != nullptr; }, 3000)) {
        m_findings.append(Finding{Fault::window, state + QStringLiteral("/menu ") + name + m_suffix, name,
                                  QStringLiteral("the menu did not open")});
        scrollBack();
        return;
    }
    const QString where = state + QStringLiteral("/menu ") + name;
    // A menu without this property would never count as open and would cost the full three
    // seconds.
    if (menu->metaObject()->indexOfProperty("opened") >= 0)
        waitOpen(menu, true);
    settle(window, 50);
    const int count = menu->property("count").toInt();
    if (count > 0 && menu->metaObject()->indexOfProperty("currentIndex") >= 0) {
        for (int entry = 0; entry < count; ++entry) {
            menu->setProperty("currentIndex", entry);
            look(window, where + QStringLiteral(" entry %1").arg(entry + 1));
        }
    } else {
        look(window, where);
    }
    QTest::mouseMove(&window, QPoint(window.width() - 2, window.height() - 2));
    QMetaObject::invokeMethod(menu, "close");
    // A null pointer means the menu has already deleted itself, which counts as closed.
    if (!QTest::qWaitFor([&] { return !menu || !menu->property("visible").toBool(); }, 3000))
        m_findings.append(Finding{Fault::window, where + m_suffix, name, QStringLiteral("the menu did not close")});
    scrollBack();
    settle(window, 20);
}

void DrawnTour::lookAtPopUpButton(QQuickWindow &window, QQuickItem *button, const QString &state)
{
    QObject *popup = button->property("popup").value<QObject *>();
    if (!popup)
        return;
    QString label = button->property("label").toString();
    if (label.isEmpty())
        label = button->property("displayText").toString();
    const QString where = state + QStringLiteral("/pop-up \"") + label + QLatin1Char('"');
    button->forceActiveFocus();
    QMetaObject::invokeMethod(popup, "open");
    if (!waitOpen(popup, true)) {
        m_findings.append(Finding{Fault::window, where + m_suffix, label, QStringLiteral("the pop-up did not open")});
        return;
    }
    settle(window, 50);
    const int count = button->property("count").toInt();
    // While the list is open these calls move the highlight and leave the chosen value alone, so
    // they must come after the pop-up has opened. The highlight stops at the first entry: with
    // four entries and the third one highlighted, two steps reach the first and the other two do
    // nothing.
    for (int step = 0; step < count; ++step)
        QMetaObject::invokeMethod(button, "decrementCurrentIndex");
    for (int entry = 0; entry < count; ++entry) {
        look(window, where + QStringLiteral(" entry %1").arg(entry + 1));
        QMetaObject::invokeMethod(button, "incrementCurrentIndex");
    }
    QMetaObject::invokeMethod(popup, "close");
    waitOpen(popup, false);
}

void DrawnTour::lookAtMenu(QQuickWindow &window, QObject *menu, const QString &state, QQuickItem *opener)
{
    const QString where = state + QStringLiteral("/menu \"") + menuName(menu) + QLatin1Char('"');
    // A bar's menu is opened by a real click on its title, any other by calling its open().
    if (opener) {
        const QPointF middle = opener->mapToScene(QPointF(opener->width() / 2, opener->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, {}, middle.toPoint());
    } else {
        QMetaObject::invokeMethod(menu, "open");
    }
    if (!waitOpen(menu, true)) {
        m_findings.append(Finding{Fault::window, where + m_suffix, menuName(menu), QStringLiteral("the menu did not open")});
        return;
    }
    settle(window, 50);
    const int count = menu->property("count").toInt();
    for (int entry = 0; entry < count; ++entry) {
        menu->setProperty("currentIndex", entry);
        look(window, where + QStringLiteral(" entry %1").arg(entry + 1));
    }
    // The pointer leaves the menu's title first: a bar whose title is still under the pointer
    // when its menu closes takes that for a menu left open.
    QTest::mouseMove(&window, QPoint(window.width() - 2, window.height() - 2));
    QMetaObject::invokeMethod(menu, "close");
    waitOpen(menu, false);
    settle(window, 20);
}

} // namespace drawntest
