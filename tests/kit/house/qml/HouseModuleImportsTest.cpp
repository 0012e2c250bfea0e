#include "kit/house/HouseAppearance.h"
#include "kit/house/qml/HouseQmlModule.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QQmlComponent>
#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace {

// The kit's views sit below the application's: every file of Pellmar.House compiles in an engine
// that knows only the kit's module and Qt's own, as this test binary links nothing of app/. A view
// that imported an application module (Pellmar.Panel, Pellmar.Shell …) would not.
class HouseModuleImports : public ::testing::Test {
protected:
    void SetUp() override { kit::HouseQmlModule::install(engine, &appearance); }

    // Compiles without creating: what fails here is the file itself and its imports.
    QString errorsOf(QQmlComponent &component)
    {
        while (component.isLoading())
            QCoreApplication::processEvents();
        return component.isError() ? component.errorString() : QString();
    }

    kit::HouseAppearance appearance{nullptr};
    QQmlEngine engine;
};

TEST_F(HouseModuleImports, EveryViewCompilesWithTheKitAlone)
{
    int views = 0;
    QDirIterator files(u":/Pellmar/House"_s, {u"*.qml"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QQmlComponent component(&engine, QUrl(u"qrc"_s + path));
        EXPECT_EQ(errorsOf(component), QString()) << path.toStdString();
        ++views;
    }
    EXPECT_GT(views, 5);
}

TEST_F(HouseModuleImports, AnImportOfAnApplicationModuleFails)
{
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Pellmar.House\nimport Pellmar.Panel\nItem {}\n",
                      QUrl(u"qrc:/Pellmar/House/Planted.qml"_s));
    EXPECT_TRUE(errorsOf(component).contains(u"Pellmar.Panel"_s)) << errorsOf(component).toStdString();
}

} // namespace
