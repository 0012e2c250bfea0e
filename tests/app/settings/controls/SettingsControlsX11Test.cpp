#include "app/common/style/AppStyle.h"
#include "app/settings/SettingsQmlModule.h"

#include "kit/house/HouseAppearance.h"
#include "tests/support/PixelChecks.h"
#include "tests/support/ViewSnippets.h"

#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using kit::HouseAppearancePreference;
using namespace Qt::StringLiterals;

namespace {

// The settings controls drawn in a real window on the test's display, in software, over the
// settings page's own background, light and dark; what they show is read from the picture.
class SettingsControlsX11 : public ::testing::TestWithParam<HouseAppearancePreference> {
protected:
#if defined(__SANITIZE_ADDRESS__)
    // The software-rendered window keeps its pictures and paint engines until the process ends;
    // they are not ours to free. Declared first, so it covers all.
    __lsan::ScopedDisabler m_keptByQt;
#endif
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        app::SettingsQmlModule::install(engine, &appearance);
        appearance.setPreference(GetParam());
        window.setColor(token(u"settingsBackground"));
        window.setGeometry(QRect(40, 40, 480, 360));
    }

    bool dark() const { return GetParam() == HouseAppearancePreference::dark; }
    QColor token(QStringView name) const
    {
        const kit::HouseDynamicColor colour = app::AppStyle::color(name).value();
        return dark() ? colour.dark : colour.light;
    }

    QQuickItem *load(const QString &body)
    {
        QQuickItem *item = m_snippets.load(body);
        if (item && !QTest::qWaitForWindowExposed(&window))
            ADD_FAILURE() << "the window was never shown";
        return item;
    }
    // The window as drawn, once the next frame is out.
    QImage drawn()
    {
        testenv::ViewSnippets::polish(window.contentItem());
        QTest::qWait(50);
        return window.grabWindow();
    }

    kit::HouseAppearance appearance{nullptr};
    QQmlEngine engine;
    QQuickWindow window;

private:
    testenv::ViewSnippets m_snippets{engine, window,
                                     u"import QtQuick\nimport QtQuick.Controls\nimport QtQuick.Layouts\nimport Pellmar.Settings\n"_s};
};

// Every entry of an open pop-up reads against what is behind it, the highlighted one too, as
// the highlight walks over each in turn; closed, the pop-up is a settings button, not a white
// box on a dark page. The stock entries drew white text on a white bar.
TEST_P(SettingsControlsX11, APopUpsEntriesStayReadableWhereverTheHighlightIs)
{
    QQuickItem *popUp = load(u"SettingsPopUp { x: 20; y: 20; options: [\"Near the pointer\", \"Top of the screen\", "
                             "\"Centre\"]; selection: \"Top of the screen\" }"_s);
    ASSERT_TRUE(popUp);
    window.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QImage closed = drawn();
    const QColor face = closed.pixelColor(popUp->mapToScene({4, popUp->height() / 2}).toPoint());
    testenv::expectPixel(closed, popUp->mapToScene({4, popUp->height() / 2}).toPoint(),
                         testenv::composite(token(u"settingsBackground"), {token(u"buttonFill")}));
    auto *shown = popUp->property("contentItem").value<QQuickItem *>();
    ASSERT_TRUE(shown);
    EXPECT_GE(testenv::contrast(shown->property("color").value<QColor>(), face), 4.5);

    auto *popup = popUp->property("popup").value<QObject *>();
    ASSERT_TRUE(popup);
    QTest::mouseClick(&window, Qt::LeftButton, {}, popUp->mapToScene({popUp->width() / 2, popUp->height() / 2}).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->property("opened").toBool(); }, 5000));
    auto *list = popup->property("contentItem").value<QQuickItem *>();
    ASSERT_TRUE(list);
    // From the chosen entry down to the last and back up to the first: each is highlighted once.
    const QList<int> walk{1, 2, 1, 0};
    for (qsizetype step = 0; step < walk.size(); ++step) {
        if (step > 0)
            QTest::keyClick(&window, walk.at(step) > walk.at(step - 1) ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_TRUE(QTest::qWaitFor([&] { return popUp->property("highlightedIndex").toInt() == walk.at(step); }, 2000))
            << popUp->property("highlightedIndex").toInt();
        const QImage image = drawn();
        for (int index = 0; index < 3; ++index) {
            QQuickItem *entry = nullptr;
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, entry), Q_ARG(int, index));
            ASSERT_TRUE(entry);
            auto *text = entry->property("contentItem").value<QQuickItem *>();
            ASSERT_TRUE(text);
            // Drawn whole, not squeezed out of its row.
            EXPECT_GE(text->height(), text->implicitHeight()) << "entry " << index;
            const QColor behind = image.pixelColor(entry->mapToScene({4, entry->height() / 2}).toPoint());
            EXPECT_GE(testenv::contrast(text->property("color").value<QColor>(), behind), 4.5)
                << "entry " << index << " with entry " << walk.at(step) << " highlighted: "
                << text->property("color").value<QColor>().name().toStdString() << " on " << behind.name().toStdString();
        }
    }
}

// A footnote's link is drawn in the accent colour of the appearance, not the rich text's own
// pure blue, which the link's inline style had kept.
TEST_P(SettingsControlsX11, AFootnoteLinkIsDrawnInTheAccent)
{
    QQuickItem *note = load(u"SettingsFootnote { x: 20; y: 20; width: 400; text: \"Every shortcut is in\"; "
                            "link: \"Shortcuts\" }"_s);
    ASSERT_TRUE(note);
    const QImage image = drawn();
    const QRect box = note->mapRectToScene(QRectF(0, 0, note->width(), note->height())).toAlignedRect();
    const QColor accent = token(u"accentText");
    int pureBlue = 0;
    int accented = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            pureBlue += pixel.blue() > 200 && pixel.red() < 40 && pixel.green() < 40;
            accented += std::abs(pixel.red() - accent.red()) + std::abs(pixel.green() - accent.green()) +
                            std::abs(pixel.blue() - accent.blue()) < 24;
        }
    }
    EXPECT_EQ(pureBlue, 0);
    EXPECT_GT(accented, 20);
}

// A check box without a symbol keeps its title beside its box, not past an empty symbol's room.
TEST_P(SettingsControlsX11, ACheckBoxWithoutASymbolKeepsItsTitleBesideItsBox)
{
    QQuickItem *plain = load(u"SettingsCheckBox { x: 20; y: 20; title: \"Keep pinned copies\"; isOn: true }"_s);
    QQuickItem *marked = load(u"SettingsCheckBox { x: 20; y: 80; title: \"Images\"; symbol: \"photo\" }"_s);
    ASSERT_TRUE(plain && marked);
    testenv::ViewSnippets::polish(window.contentItem());
    const auto gap = [](QQuickItem *box) {
        QQuickItem *square = testenv::ViewSnippets::item(box, u"box"_s);
        QQuickItem *title = testenv::ViewSnippets::item(box, u"title"_s);
        return title->mapToScene({0, 0}).x() - square->mapToScene({square->width(), 0}).x();
    };
    EXPECT_EQ(gap(plain), 10);
    EXPECT_EQ(gap(marked), 36);
}

INSTANTIATE_TEST_SUITE_P(Appearances, SettingsControlsX11,
                         ::testing::Values(HouseAppearancePreference::light, HouseAppearancePreference::dark),
                         [](const auto &appearanceCase) { return appearanceCase.param == HouseAppearancePreference::dark ? "dark" : "light"; });

} // namespace
