#pragma once

#include "app/panel/window/PanelQmlModule.h"
#include "core/models/panel/VaviPanelEffect.h"
#include "kit/foundation/EnumNames.h"
#include "kit/house/HouseAppearance.h"
#include "tests/support/ViewSnippets.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// One view of Pellmar.Panel loaded by its address with the given properties into a
// software-rendered window, and the searches and clicks the view tests share.
namespace panelview {

// Takes the effects a view hands to its `perform`, as the panel window would.
class EffectRecorder final : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void perform(const vavi::VaviPanelEffect &effect) { effects.append(effect); }
    QStringList names() const
    {
        QStringList out;
        for (const vavi::VaviPanelEffect &effect : effects)
            out.append(kit::enumName(effect.kind()));
        return out;
    }

    QList<vavi::VaviPanelEffect> effects;
};

// Whether the view takes a `perform` handler.
enum class Performs { no, yes };

struct PanelViewRig {
    // Call before the window is made.
    static void useSoftware() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    // Loads the view of type `type` with `properties`, its effects going to `recorder`. Fails
    // the test when the view does not load.
    void load(const QString &type, QVariantMap properties, QSize size, Performs performs = Performs::yes)
    {
        app::PanelQmlModule::install(engine, &appearance);
        window.resize(size);
        window.setColor(Qt::white);
        QString source = u"import QtQuick\nimport Pellmar.Panel\nimport Pellmar.Common\n"_s + type + u" {\n"_s;
        if (performs == Performs::yes) {
            source += u"required property QtObject recorder\nperform: effect => recorder.perform(effect)\n"_s;
            properties.insert(u"recorder"_s, QVariant::fromValue<QObject *>(&recorder));
        }
        source += u"}\n"_s;
        QQmlComponent component(&engine);
        component.setData(source.toUtf8(), QUrl(u"qrc:/PanelViewRig.qml"_s));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        root.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties)));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        root->setParentItem(window.contentItem());
        root->setSize(QSizeF(size));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        // Rows and columns place their items when laid out, at a window's next frame, which on
        // a busy machine may not have come yet: they are laid out now, as that frame would, so
        // that a click goes where the item shows.
        for (QWindow *each : QGuiApplication::topLevelWindows()) {
            if (auto *quick = qobject_cast<QQuickWindow *>(each))
                testenv::ViewSnippets::polish(quick->contentItem());
        }
    }

    // Every item of that name below `from` in the visual tree, which also holds what repeaters
    // and list views make, in tree order.
    static QList<QQuickItem *> all(QQuickItem *from, const QString &name)
    {
        QList<QQuickItem *> found;
        for (QQuickItem *each : from->childItems()) {
            if (each->objectName() == name)
                found.append(each);
            found.append(all(each, name));
        }
        return found;
    }
    // The first visible item of that name.
    QQuickItem *shown(const QString &name) const
    {
        for (QQuickItem *each : all(root.get(), name)) {
            if (each->isVisible())
                return each;
        }
        return nullptr;
    }
    static QPoint centre(const QQuickItem *item)
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    void click(const QQuickItem *item) { QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre(item)); }

    EffectRecorder recorder;
    kit::HouseAppearance appearance{nullptr};
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};

} // namespace panelview
