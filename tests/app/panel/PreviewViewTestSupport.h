/*
 * A parameterised fixture that loads QML views into a real window and finds items in them, with a
 * helper that makes items to preview. Before each test it installs the panel module and sets the
 * appearance from the test parameter. A load creates the view, takes ownership of it, places it in
 * the window and runs the event loop, so the caller gets an item that is ready to search. A load
 * that fails records a test failure and returns null, which the caller has to check.
 */
#pragma once

#include "app/panel/window/PanelQmlModule.h"
#include "app/common/style/GlassStyle.h"
#include "core/records/VaviItem.h"
#include "kit/house/HouseAppearance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QUuid>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// Shared by the tests of the link, colour and card previews.
namespace previewtest {

// The id is fixed, so two items made here share it; a test that needs distinct items must set its
// own.
inline vavi::VaviItem item(vavi::VaviKind kind, const QString &text)
{
    vavi::VaviItem made;
    made.id = QUuid(QStringLiteral("{3C9E2B71-5A4D-4F60-8B1E-7D2A9C4F0E15}"));
    made.kind = kind;
    made.text = text;
    return made;
}

// A view of Pellmar.Panel in a software-rendered window, in the appearance of the parameter.
class ViewTest : public testing::TestWithParam<kit::HouseAppearancePreference> {
protected:
    // The graphics API has to be chosen before the first window is made, and this runs before a
    // fixture with its window member exists.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        app::PanelQmlModule::install(engine, &appearance);
        appearance.setPreference(GetParam());
        window.resize(480, 520);
        window.setColor(QColor(0x80, 0x80, 0x80));
    }

    // With the default size the view has a margin of 20 on every side of the window: 20 + 440 + 20
    // = 480 across and 20 + 480 + 20 = 520 down.
    QQuickItem *load(const QString &url, const QVariantMap &properties, QSizeF size = {440, 480})
    {
        QQmlComponent component(&engine, QUrl(url));
        if (!component.isReady()) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        auto *item = qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties));
        if (!item) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        // Destroys the view of an earlier load. The window's content item becomes only the visual
        // parent and does not own the view.
        m_root.reset(item);
        item->setParentItem(window.contentItem());
        item->setPosition({20, 20});
        item->setSize(size);
        window.show();
        settle();
        return item;
    }

    // Sets neither place nor size, so the source has to give its own root a size.
    QQuickItem *loadSource(const QString &source)
    {
        QQmlComponent component(&engine);
        component.setData(source.toUtf8(), QUrl(QStringLiteral("qrc:/PreviewViewTest.qml")));
        auto *item = qobject_cast<QQuickItem *>(component.create());
        if (!item) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        m_root.reset(item);
        item->setParentItem(window.contentItem());
        window.show();
        settle();
        return item;
    }

    static void settle()
    {
        // Handling one event can post another, so a few rounds are run rather than one.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // Searches the object tree, so it can miss items whose QObject parent lies elsewhere; item()
    // follows the visual tree instead.
    static QQuickItem *child(QObject *root, const QString &name) { return root->findChild<QQuickItem *>(name); }

    // Searches the visual tree, which also holds what repeaters make.
    static QQuickItem *item(QQuickItem *root, const QString &name)
    {
        // Goes depth first: each child, then all below it, then the next sibling. The root itself
        // is not compared.
        for (QQuickItem *each : root->childItems()) {
            if (each->objectName() == name)
                return each;
            if (QQuickItem *found = item(each, name))
                return found;
        }
        return nullptr;
    }

    static QPoint centre(QQuickItem *item)
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    bool dark() const { return GetParam() == kit::HouseAppearancePreference::dark; }
    QColor token(const char16_t *name) const
    {
        return app::GlassStyle::color(name)->resolve(dark() ? kit::HouseScheme::dark : kit::HouseScheme::light);
    }

    kit::HouseAppearance appearance{nullptr};
    QQmlEngine engine;
    QQuickWindow window;
    // Parent of the objects a view is given; outlives the view.
    QObject owner;

private:
    // Declared after the window and the engine, so the view is destroyed before both.
    std::unique_ptr<QQuickItem> m_root;
};

} // namespace previewtest
