/*
 * Checks what the list column's empty face says while the engine has a problem, and that it
 * returns to its usual welcome once the problem clears. Each case comes from a table of problems,
 * and the problem rig is built from that case before the test body runs. show() puts a view model
 * over the rig's engine, a list model over that and the QML column on top, and drawn() then reads
 * the face's parts back as strings.
 */
#include "app/common/ViewText.h"
#include "app/library/LibraryQmlModule.h"
#include "app/library/list/LibraryFileSizes.h"
#include "app/library/list/LibraryLanguages.h"
#include "app/library/list/LibraryListModel.h"
#include "app/library/state/LibraryActions.h"
#include "core/models/library/VaviLibraryViewModel.h"
#include "kit/house/HouseAppearance.h"
#include "tests/app/common/pictures/PicturesRig.h"
#include "tests/app/panel/EngineProblemRig.h"
#include "tests/app/panel/PanelViewRig.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The list column drawn in a real window over an engine with a problem the user must see (the
// keyring locked, a save failed, the history moved aside): its empty face says that problem in
// the words the sidebar's status says it, and invites no copying while it holds.
class LibraryEmptyProblemTest : public ::testing::TestWithParam<problemtest::ProblemCase> {
protected:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        // Modules and pictures go into the engine before show() loads the column from its resource
        // address.
        app::LibraryQmlModule::install(qml, &appearance);
        pictures.pictures.install(qml);
        appearance.setPreference(kit::HouseAppearancePreference::light);
        window.resize(420, 600);
    }
    // The view is deleted while the list and the view model it is bound to still exist.
    void TearDown() override { view.reset(); }

    // Returns null when the column can't be loaded or created. Failures are recorded with
    // ADD_FAILURE because the ASSERT macros return without a value and so only work in void
    // functions; the caller's ASSERT_TRUE then ends the test.
    QQuickItem *show()
    {
        vavi::VaviEngine &engine = *rig.rig.engine;
        // The calendar and the locale are given here, so the locale is US English whatever the
        // machine is set to.
        model = std::make_unique<vavi::VaviLibraryViewModel>(engine, rig.rig.clock, vavi::Calendar{},
                                                             QLocale(QLocale::English, QLocale::UnitedStates));
        // The list reads the time from the rig's clock, the same one the view model was given, so
        // the two agree on what now is. The browser name and the sharing check stay empty, as no
        // menu is opened in these cases.
        list = std::make_unique<app::LibraryListModel>(app::LibraryListModel::Services{
            .model = *model,
            .actions = actions,
            .languages = languages,
            .fileSizes = sizes,
            .now = [this] { return rig.rig.clock->now(); },
            .browserName = {},
            .canShare = {},
            .pictures = &pictures.pictures,
        });
        QQmlComponent component(&qml, QUrl(u"qrc:/Pellmar/Library/LibraryListColumn.qml"_s));
        if (!component.isReady()) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        view.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(
            {{u"listModel"_s, QVariant::fromValue<QObject *>(list.get())},
             {u"model"_s, QVariant::fromValue<QObject *>(model.get())}})));
        if (!view) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        view->setParentItem(window.contentItem());
        view->setSize(window.size());
        window.show();
        // Runs the events already waiting, so that the column has taken in its state before the
        // parts are read.
        QCoreApplication::processEvents();
        return view.get();
    }
    // The empty face's part `name` as drawn: its text, or "hidden".
    QString drawn(const QString &name) const
    {
        // value(0) gives null for an empty list, so a missing face or part ends up as "hidden"
        // instead of a crash. Only the face's own visibility is asked: a part of a visible face is
        // reported by its text, which may be empty.
        QQuickItem *face = panelview::PanelViewRig::all(view.get(), u"empty"_s).value(0);
        QQuickItem *part = face ? panelview::PanelViewRig::all(face, name).value(0) : nullptr;
        if (!face || !face->isVisible() || !part)
            return u"hidden"_s;
        // The symbol part carries its value in `name`, the other parts carry theirs in `text`.
        return part->property(name == u"symbol"_s ? "name" : "text").toString();
    }

    kit::HouseAppearance appearance{nullptr};
    QQmlEngine qml;
    QQuickWindow window;
    PicturesRig pictures;
    problemtest::ProblemRig rig{GetParam()};
    app::LibraryActions actions{app::LibraryActions::Closures{}};
    app::LibraryLanguages languages;
    app::LibraryFileSizes sizes;
    // The order matters when the fixture goes: the view is destroyed first, then the list, then
    // the view model the list was built over.
    std::unique_ptr<vavi::VaviLibraryViewModel> model;
    std::unique_ptr<app::LibraryListModel> list;
    std::unique_ptr<QQuickItem> view;
};

TEST_P(LibraryEmptyProblemTest, TheEmptyListSaysTheEnginesProblemUntilItClears)
{
    // Without the expected problem in the engine the checks below would prove nothing, so the test
    // stops here.
    ASSERT_EQ(rig.rig.engine->problem(), GetParam().problem());
    ASSERT_TRUE(show());
    EXPECT_EQ(drawn(u"symbol"_s), u"nosign"_s);
    // The title is compared with what viewText() makes of the problem, so the expected words are
    // not written out a second time here.
    EXPECT_EQ(drawn(u"title"_s), app::viewText(GetParam().problem()));
    EXPECT_EQ(drawn(u"message"_s), QString()) << "no invitation to copy beside it";
    // A case without a `clear` has no way out of its problem, and for it the test ends here.
    if (!GetParam().clear)
        return;
    ASSERT_TRUE(rig.clearProblem(GetParam()));
    // The view is not built again after the problem clears, so this title has to reach the column
    // through its live bindings.
    EXPECT_EQ(drawn(u"title"_s), u"Your clipboard history starts here"_s);
}

INSTANTIATE_TEST_SUITE_P(Engine, LibraryEmptyProblemTest, ::testing::ValuesIn(problemtest::problemCases()),
                         testenv::caseName);

} // namespace
