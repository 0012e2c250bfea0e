#pragma once

#include "app/library/LibraryQmlModule.h"
#include "kit/house/HouseAppearance.h"
#include "tests/app/library/list/LibraryListRig.h"
#include "tests/app/panel/PanelViewRig.h"
#include "tests/app/common/pictures/PicturesRig.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSize>
#include <QVariantMap>

#include <memory>

// A view of the library's list (the list column, the grid page) in a real window over a real
// view model, drawn in software.
class LibraryViewFixture : public ::testing::Test {
protected:
    explicit LibraryViewFixture(QSize windowSize) : m_windowSize(windowSize) {}

    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        app::LibraryQmlModule::install(engine, &appearance);
        pictures.pictures.install(engine);
        appearance.setPreference(kit::HouseAppearancePreference::light);
        window.resize(m_windowSize);
        rig.pictures = &pictures.pictures;
    }

    void TearDown() override { view.reset(); }

    // Makes the list over the copies so far and shows the module's `file` over it, with the
    // list and view model given and `more` properties besides.
    QQuickItem *showView(const QString &file, QVariantMap more = {})
    {
        rig.make();
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Pellmar/Library/") + file));
        if (!component.isReady()) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        more.insert(QStringLiteral("listModel"), QVariant::fromValue<QObject *>(rig.list.get()));
        more.insert(QStringLiteral("model"), QVariant::fromValue<QObject *>(rig.model.get()));
        view.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(more)));
        if (!view) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        view->setParentItem(window.contentItem());
        view->setSize(window.size());
        window.show();
        QCoreApplication::processEvents();
        return view.get();
    }

    // Views made by a list or a repeater are items of the tree without a QObject parent.
    static QList<QQuickItem *> items(QQuickItem *root, const QString &name) { return panelview::PanelViewRig::all(root, name); }
    QQuickItem *child(const QString &name) const { return items(view.get(), name).value(0); }
    static QQuickItem *part(QQuickItem *item, const QString &name) { return items(item, name).value(0); }
    QPoint centre(QQuickItem *item) const { return item->mapToScene({item->width() / 2, item->height() / 2}).toPoint(); }
    // Scrolls `view` down until one of its delegate parts named `name` lies under the centre
    // of `above`, a control over the view's top edge; false when none ever does.
    bool scrollUnder(QQuickItem *list, QQuickItem *above, const QString &name)
    {
        const QPointF point = centre(above);
        const double origin = list->property("originY").toDouble();
        for (double offset = 0; offset < 600; offset += 5) {
            list->setProperty("contentY", origin + offset);
            QCoreApplication::processEvents();
            for (QQuickItem *each : items(list, name)) {
                if (each->isVisible() && each->contains(each->mapFromScene(point)))
                    return true;
            }
        }
        return false;
    }

    kit::HouseAppearance appearance{nullptr};
    QQmlEngine engine;
    QQuickWindow window;
    PicturesRig pictures;
    LibraryListRig rig;
    std::unique_ptr<QQuickItem> view;

private:
    QSize m_windowSize;
};
