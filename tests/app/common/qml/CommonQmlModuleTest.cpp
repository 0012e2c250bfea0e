#include "app/common/qml/CommonQmlModule.h"
#include "app/library/LibraryQmlModule.h"
#include "app/onboarding/OnboardingQmlModule.h"
#include "app/panel/window/PanelQmlModule.h"
#include "app/settings/SettingsQmlModule.h"

#include "kit/house/HouseAppearance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Compiles without creating: what fails here is the file itself and its imports, which otherwise
// show only when a window first loads the view ("X is not a type", "module is not installed").
QString errorsOf(QQmlEngine &engine, const QString &path)
{
    QQmlComponent component(&engine, QUrl(u"qrc"_s + path));
    while (component.isLoading())
        QCoreApplication::processEvents();
    return component.isError() ? component.errorString() : QString();
}

QStringList viewsOf(const QString &module)
{
    QStringList views;
    QDirIterator files(module, {u"*.qml"_s}, QDir::Files);
    while (files.hasNext())
        views.append(files.next());
    return views;
}

// The shared views sit below every window's: they compile in an engine that has only the common
// module and the kit's, and none of them names a window's module (which this binary links, so
// an import of one would resolve here and hide the loop).
TEST(CommonQmlModule, EveryViewCompilesWithTheCommonModuleAlone)
{
    kit::HouseAppearance appearance{nullptr};
    QQmlEngine engine;
    app::CommonQmlModule::install(engine, &appearance);
    const QStringList views = viewsOf(u":/Pellmar/Common"_s);
    for (const QString &path : views)
        EXPECT_EQ(errorsOf(engine, path).toStdString(), std::string()) << path.toStdString();
    EXPECT_GT(views.size(), 10);
}

TEST(CommonQmlModule, NoViewImportsAWindowsModule)
{
    static const QRegularExpression windowImport(
        uR"(^\s*import\s+Pellmar\.(Panel|Library|Settings|Onboarding|Shell)\b)"_s,
        QRegularExpression::MultilineOption);
    for (const QString &path : viewsOf(u":/Pellmar/Common"_s)) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QRegularExpressionMatch match = windowImport.match(QString::fromUtf8(file.readAll()));
        EXPECT_FALSE(match.hasMatch()) << path.toStdString() << ": " << match.captured().toStdString();
    }
}

TEST(CommonQmlModule, TheSymbolsAndTheApplicationsIconAreBundled)
{
    EXPECT_TRUE(QFile::exists(u":/Pellmar/Common/symbols/doc.svg"_s));
    EXPECT_TRUE(QFile::exists(u":/Pellmar/Common/app.orlanthe.vavi.svg"_s));
}

// The singletons of the common module, which a binding reads by name: a missing import of
// them shows only when the binding runs, not when the view compiles.
const char16_t *const commonSingletons[] = {u"GlassStyle", u"AppStyle", u"LineSymbols", u"KeyCaption"};

TEST(CommonQmlModule, ViewsReadTheSingletonsFromTheCommonModule)
{
    kit::HouseAppearance appearance{nullptr};
    QQmlEngine engine;
    app::CommonQmlModule::install(engine, &appearance);
    QString source = u"import QtQml\nimport Pellmar.Common\nQtObject {\n"_s;
    for (const char16_t *name : commonSingletons)
        source += u"    property QtObject the%1: %1\n"_s.arg(QString::fromUtf16(name));
    source += u"}\n"_s;
    QQmlComponent component(&engine);
    component.setData(source.toUtf8(), QUrl(u"qrc:/CommonSingletons.qml"_s));
    std::unique_ptr<QObject> view(component.create());
    ASSERT_TRUE(view) << component.errorString().toStdString();
    for (const char16_t *name : commonSingletons) {
        const QString property = u"the"_s + QString::fromUtf16(name);
        EXPECT_TRUE(view->property(property.toUtf8().constData()).value<QObject *>()) << property.toStdString();
    }
}

// Names of the common module a window's view may use: its singletons and its views' types.
QStringList commonNames()
{
    QStringList names;
    for (const char16_t *name : commonSingletons)
        names.append(QString::fromUtf16(name));
    for (const QString &path : viewsOf(u":/Pellmar/Common"_s))
        names.append(QFileInfo(path).completeBaseName());
    return names;
}

// The view's text without its comments, where a name may be mentioned without being used.
QString codeOf(const QString &path)
{
    static const QRegularExpression comments(uR"(//[^\n]*|/\*.*?\*/)"_s,
                                             QRegularExpression::DotMatchesEverythingOption);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).remove(comments);
}

struct WindowModule {
    const char *name;
    const char16_t *folder;
    void (*install)(QQmlEngine &, kit::HouseAppearance *);
};

std::ostream &operator<<(std::ostream &out, const WindowModule &module) { return out << module.name; }

class CommonQmlModuleWindows : public ::testing::TestWithParam<WindowModule> {};

// Each window's install prepares an engine for every view of its module: what a view draws from
// the common module, or from another window's, it imports and the install provides.
TEST_P(CommonQmlModuleWindows, EveryViewCompilesWithTheWindowsInstall)
{
    kit::HouseAppearance appearance{nullptr};
    QQmlEngine engine;
    GetParam().install(engine, &appearance);
    const QStringList views = viewsOf(QString::fromUtf16(GetParam().folder));
    const QStringList names = commonNames();
    static const QRegularExpression commonImport(uR"(^\s*import\s+Pellmar\.Common\s*$)"_s,
                                                 QRegularExpression::MultilineOption);
    for (const QString &path : views) {
        EXPECT_EQ(errorsOf(engine, path).toStdString(), std::string()) << path.toStdString();
        const QString code = codeOf(path);
        if (code.contains(commonImport))
            continue;
        for (const QString &name : names) {
            const QRegularExpression use(u"(?<![\\w.])"_s + name + u"\\b"_s);
            EXPECT_FALSE(code.contains(use)) << path.toStdString() << " uses " << name.toStdString()
                                             << " without importing Pellmar.Common";
        }
    }
    EXPECT_GT(views.size(), 5);
}

INSTANTIATE_TEST_SUITE_P(Windows, CommonQmlModuleWindows,
                         ::testing::Values(WindowModule{"panel", u":/Pellmar/Panel", &app::PanelQmlModule::install},
                                           WindowModule{"library", u":/Pellmar/Library", &app::LibraryQmlModule::install},
                                           WindowModule{"settings", u":/Pellmar/Settings", &app::SettingsQmlModule::install},
                                           WindowModule{"onboarding", u":/Pellmar/Onboarding",
                                                        &app::OnboardingQmlModule::install}),
                         [](const ::testing::TestParamInfo<WindowModule> &window) { return std::string(window.param.name); });

} // namespace
