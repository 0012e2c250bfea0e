#pragma once

#include "app/panel/cards/PanelCards.h"
#include "app/panel/list/PanelListModel.h"
#include "app/common/preview/PreviewMaker.h"
#include "app/panel/window/PanelQmlModule.h"

#include "tests/app/common/pictures/PicturesRig.h"
#include "kit/house/HouseAppearance.h"
#include "tests/core/models/PanelRig.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The panel's cards over a real panel model and engine (fake pasteboard, hand-moved clock and
// delayed calls), with the list model, pictures and previews the window hands its views.
// `load` puts a view of Pellmar.Panel into a real, software-rendered window.
namespace cardstest {

using namespace Qt::StringLiterals;
using namespace paneltest;

// Windows draw with the software scene graph; set before the first window is made.
struct SoftwareScene {
    SoftwareScene()
    {
        // Asked once per process: the scene graph takes its backend only before its first window.
        static const bool once = [] {
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
            return true;
        }();
        Q_UNUSED(once);
    }
};

struct CardsRig {
    ~CardsRig() { root.reset(); }

    // Makes the model and everything over it; copies made before are found at once.
    void make()
    {
        model = &panel.make();
        list = std::make_unique<app::PanelListModel>(*model, panel.engine());
        previews = std::make_unique<app::PreviewMaker>(panel.engine());
        cards = std::make_unique<app::PanelCards>(*model, panel.engine());
        cards->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        effects = std::make_unique<QSignalSpy>(cards.get(), &app::PanelCards::effectRequested);
    }

    // Shows `source` (a QML document importing Pellmar.Panel) in a window of `size` with the
    // cards and the list's helpers as initial properties it declares.
    QQuickItem *load(const QByteArray &source, QSize size, const QVariantMap &extra = {})
    {
        if (!installed) {
            app::PanelQmlModule::install(engine, &appearance);
            pictures.pictures.install(engine);
            installed = true;
        }
        QQmlComponent component(&engine);
        component.setData(source, QUrl(u"qrc:/CardsRigTest.qml"_s));
        if (!component.isReady()) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        QVariantMap properties{{u"cards"_s, QVariant::fromValue(cards.get())}};
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            properties.insert(it.key(), it.value());
        root.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties)));
        if (!root) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        root->setParentItem(window.contentItem());
        window.resize(size);
        window.setColor(Qt::white);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            ADD_FAILURE() << "the window never showed";
        settle();
        return root.get();
    }
    // The list's helpers as the root view and the results card take them.
    QVariantMap listHelpers() const
    {
        return {{u"listModel"_s, QVariant::fromValue(list.get())},
                {u"pictures"_s, QVariant::fromValue(&pictures.pictures)},
                {u"previews"_s, QVariant::fromValue(previews.get())}};
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // The first item named `name` under the root, visible or not.
    QQuickItem *find(const QString &name) const { return root ? root->findChild<QQuickItem *>(name) : nullptr; }
    // The first visible item named `name`, searched through the visual tree (loaded and
    // repeated items included).
    QQuickItem *shown(const QString &name) const { return root ? shownIn(root.get(), name) : nullptr; }
    static QQuickItem *shownIn(QQuickItem *item, const QString &name)
    {
        if (!item->isVisible())
            return nullptr;
        if (item->objectName() == name)
            return item;
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *found = shownIn(child, name))
                return found;
        }
        return nullptr;
    }
    // Effects handed to the window, by case name.
    QStringList effectNames() const
    {
        QStringList names;
        for (const QList<QVariant> &call : *effects)
            names.append(kit::enumName(call.at(0).value<vavi::VaviPanelEffect>().kind()));
        return names;
    }

    SoftwareScene scene;
    PanelRig panel;
    VaviPanelModel *model = nullptr;
    PicturesRig pictures;
    std::unique_ptr<app::PanelListModel> list;
    std::unique_ptr<app::PreviewMaker> previews;
    std::unique_ptr<app::PanelCards> cards;
    std::unique_ptr<QSignalSpy> effects;
    kit::HouseAppearance appearance{nullptr};
    QQmlEngine engine;
    bool installed = false;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};

} // namespace cardstest
