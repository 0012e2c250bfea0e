/*
 * Loads the preview column from the application's resources and checks what it shows for a copied
 * text. The fixture makes copies through the panel rig, builds the panel model and its previews on
 * first use, and hands both to the view as initial properties. Effects the previews emit are
 * collected in a list. A test copies first, then calls for the model, then shows the view.
 */
#include "app/panel/PanelPreviews.h"

#include "PicturesRig.h"
#include "tests/app/panel/PreviewViewTestSupport.h"
#include "tests/core/models/PanelRig.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The preview column over a real panel model and engine: fake pasteboard, trust and target,
// a clock moved by hand.
class PanelPreviewViewTest : public previewtest::ViewTest {
protected:
    void SetUp() override
    {
        // The base installs the panel's QML module in the engine before the pictures are added to
        // that same engine, and both must be there before a view loads.
        ViewTest::SetUp();
        rig.pictures.install(engine);
        panel.usePaster();
    }

    // Made on the first call and reused afterwards, so copies made before that call are there when
    // the model is built. The previews are made in the same step and are null until then.
    vavi::VaviPanelModel &model()
    {
        if (!panel.model) {
            panel.make();
            previews = std::make_unique<app::PanelPreviews>(
                panel.engine(), app::PanelPreviews::Sources{.pictures = &rig.pictures, .home = u"/home/al"_s,
                                                             .browserName = [] { return u"Firefox"_s; }});
            QObject::connect(previews.get(), &app::PanelPreviews::perform,
                             [this](const vavi::VaviPanelEffect &effect) { performed.append(effect); });
        }
        return *panel.model;
    }

    QQuickItem *show(QSizeF size = {420, 480})
    {
        // The entries of a braced list are evaluated from left to right, so model() has made the
        // previews by the time the second entry reads them.
        return load(u"qrc:/Pellmar/Panel/PanelPreview.qml"_s,
                    {{u"model"_s, QVariant::fromValue<QObject *>(&model())},
                     {u"previews"_s, QVariant::fromValue(previews.get())}},
                    size);
    }

    static QString textOf(QQuickItem *root, const QString &name)
    {
        QQuickItem *found = item(root, name);
        return found ? found->property("text").toString() : u"<none>"_s;
    }

    paneltest::PanelRig panel;
    PicturesRig rig;
    std::unique_ptr<app::PanelPreviews> previews;
    QList<vavi::VaviPanelEffect> performed;
};

TEST_P(PanelPreviewViewTest, ATextCopyShowsItsHeaderStatsAndButtons)
{
    panel.copied(u"one two\n"_s);
    model();
    QQuickItem *view = show();
    ASSERT_TRUE(view);
    QQuickItem *header = item(view, u"header"_s);
    ASSERT_TRUE(header);
    QQuickItem *badge = item(header, u"kindBadge"_s);
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->property("title").toString(), u"Text"_s);
    QStringList stats;
    for (QQuickItem *each : item(view, u"stats"_s)->childItems()) {
        if (each->objectName() == u"stat")
            stats.append(each->property("text").toString());
    }
    // The line break counts as a character: 3 + 1 + 3 + 1 = 8. It also starts a second line,
    // though nothing follows it.
    EXPECT_EQ(stats, (QStringList{u"8 characters"_s, u"2 words"_s, u"2 lines"_s}));
    EXPECT_TRUE(item(view, u"hint"_s)->isVisible());
    EXPECT_EQ(item(view, u"action_0"_s)->property("title").toString(), u"Actions"_s);
    EXPECT_EQ(item(view, u"pasteButton"_s)->property("title").toString(), u"Paste"_s);
}

INSTANTIATE_TEST_SUITE_P(Appearances, PanelPreviewViewTest,
                         testing::Values(kit::HouseAppearancePreference::light, kit::HouseAppearancePreference::dark));

} // namespace
