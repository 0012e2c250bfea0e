#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QUrl>

#include <memory>
#include <vector>

namespace testenv {

// QML snippets made into items of one window: `load` puts the imports before the snippet,
// creates it, places it in the window and shows the window. The items live until `clear` or the
// end of the snippets, which must end before the engine and the window.
class ViewSnippets {
public:
    ViewSnippets(QQmlEngine &engine, QQuickWindow &window, QString imports)
        : m_engine(engine)
        , m_window(window)
        , m_imports(std::move(imports))
    {
    }

    // The snippet's item, or null after reporting why it did not load.
    QQuickItem *load(const QString &body)
    {
        QQmlComponent component(&m_engine);
        component.setData((m_imports + body).toUtf8(), QUrl(QStringLiteral("qrc:/ViewSnippet.qml")));
        auto *item = qobject_cast<QQuickItem *>(component.create());
        if (!item) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        m_roots.emplace_back(item);
        item->setParentItem(m_window.contentItem());
        m_window.show();
        QCoreApplication::processEvents();
        return item;
    }

    void clear() { m_roots.clear(); }

    static QQuickItem *child(QObject *root, const QString &name) { return root->findChild<QQuickItem *>(name); }

    // The first item named `name` below `root` in the item tree, breadth first. Unlike `child`
    // it also finds a Repeater's delegates, which have no object parent.
    static QQuickItem *item(QQuickItem *root, const QString &name)
    {
        QList<QQuickItem *> queue = root ? root->childItems() : QList<QQuickItem *>();
        while (!queue.isEmpty()) {
            QQuickItem *next = queue.takeFirst();
            if (next->objectName() == name)
                return next;
            queue.append(next->childItems());
        }
        return nullptr;
    }

    // Lays out `root` and everything below it now, innermost first, as the next frame would:
    // rows and layouts size themselves only when polished.
    static void polish(QQuickItem *root)
    {
        if (!root)
            return;
        for (QQuickItem *child : root->childItems())
            polish(child);
        root->ensurePolished();
    }

private:
    QQmlEngine &m_engine;
    QQuickWindow &m_window;
    QString m_imports;
    std::vector<std::unique_ptr<QObject>> m_roots;
};

} // namespace testenv
