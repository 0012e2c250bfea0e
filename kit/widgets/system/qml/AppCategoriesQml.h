#pragma once

#include "kit/widgets/system/MacAppCategoryCache.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace kit {

// Application categories for views: the category of an application by its id (a case name
// such as "developerTools"), remembered, and the titles of every case.
class AppCategoriesQml final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AppCategories)
    QML_UNCREATABLE("made by the host, which reads the desktop entries")
    Q_PROPERTY(QStringList all READ all CONSTANT)
public:
    AppCategoriesQml(MacAppCategoryCache::EntryCategories entryCategories, QObject *parent = nullptr);

    static QStringList all();
    Q_INVOKABLE QString categoryOf(const QString &bundleID);
    // "Other" for a name that is no case.
    Q_INVOKABLE static QString title(const QString &category);
    Q_INVOKABLE static QString shortTitle(const QString &category);

private:
    MacAppCategoryCache m_cache;
};

} // namespace kit
