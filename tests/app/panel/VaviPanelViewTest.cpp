/*
 * Checks that the panel's root view resizes itself and its card column when the panel size setting
 * changes. The fixture makes two copies, builds the rig and loads the view once; the test then
 * changes the setting through the engine and measures the same view again.
 */
#include "PanelCardsRig.h"

#include "core/capture/VaviEngine.h"

using namespace cardstest;
using namespace Qt::StringLiterals;

namespace {

const QByteArray rootView = "import Pellmar.Panel\nVaviPanelView {}";

// The root view in a window of its own size.
class VaviPanelViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rig.panel.copied(u"first"_s, 120);
        rig.panel.copied(u"second"_s, 60);
        rig.make();
        // This is the root size of the regular case below.
        view = rig.load(rootView, QSize(904, 658), rig.listHelpers());
        ASSERT_TRUE(view);
    }

    void click(QPointF at)
    {
        QTest::mouseClick(&rig.window, Qt::LeftButton, Qt::NoModifier, at.toPoint());
        CardsRig::settle();
    }

    CardsRig rig;
    QQuickItem *view = nullptr;
};

TEST_F(VaviPanelViewTest, SizeFollowsThePanelSizeSetting)
{
    struct Case {
        vavi::VaviPanelSize size;
        QSizeF root;
        QRectF cards;
    };
    // In each case the column leaves 72 on both sides and 104 below it. For regular, 904 - 72 -
    // 760 = 72 and 658 - 30 - 524 = 104.
    const Case cases[] = {
        {vavi::VaviPanelSize::compact, {744, 622}, {72, 30, 600, 488}},
        {vavi::VaviPanelSize::regular, {904, 658}, {72, 30, 760, 524}},
        {vavi::VaviPanelSize::large, {1124, 802}, {72, 30, 980, 668}},
    };
    for (const Case &c : cases) {
        // The view is not loaded again, so a size that fits shows that it follows the setting
        // while it is open.
        rig.panel.engine().updateSettings([&](vavi::VaviSettings &s) { s.panel.size = c.size; });
        CardsRig::settle();
        EXPECT_EQ(view->size(), c.root) << kit::enumName(c.size).toStdString();
        QQuickItem *column = rig.find(u"cardColumn"_s);
        ASSERT_TRUE(column);
        EXPECT_EQ(QRectF(column->position(), column->size()), c.cards) << kit::enumName(c.size).toStdString();
    }
}

} // namespace
