/*
 * Shows the colour preview with real tone and copy-mark objects and checks its caption, its
 * notation rows and the marks beside them. A press goes through the window into the QML, and the
 * copied value lands in written. How long a mark lasts is counted by a scheduler that the tests
 * advance by hand, while its fades have to be waited for. The row of the copy's own notation has a
 * standing mark, which a fresh copy of that row replaces for a while.
 */
#include "app/common/preview/kinds/ColourCopyMark.h"
#include "app/common/preview/kinds/PreviewColourTone.h"

#include "platform/fake/ManualScheduler.h"
#include "tests/app/panel/PreviewViewTestSupport.h"
#include "tests/support/CaseName.h"

#include <QTest>

using namespace Qt::StringLiterals;
using app::ColourCopyMark;
using app::PreviewColourTone;
using app::ColourTone;
using vavi::VaviKind;

namespace {

class PreviewColourViewTest : public previewtest::ViewTest {
protected:
    QQuickItem *show(const QString &text, ColourTone tone)
    {
        auto *preview = new PreviewColourTone(previewtest::item(VaviKind::color, text), tone, &owner);
        auto *mark = new ColourCopyMark(
            [this](const QString &value) {
                written.append(value);
                return true;
            },
            &timers, &owner);
        return load(u"qrc:/Pellmar/Panel/PreviewColour.qml"_s,
                    {{u"colour"_s, QVariant::fromValue(preview)}, {u"mark"_s, QVariant::fromValue(mark)}});
    }

    // The mark a notation's row shows once its fade is over, or "" when it shows none.
    QString markOf(QQuickItem *view, const QString &format)
    {
        settle();
        // This is the row's own markText property, which empties as soon as the mark runs out. The
        // child item of the same name keeps its words during the fade and would answer
        // differently.
        QQuickItem *row = item(view, u"notation_"_s + format);
        return row ? row->property("markText").toString() : u"<no row>"_s;
    }

    QStringList marks(QQuickItem *view)
    {
        QStringList all;
        // The lists the tests expect follow this order: hex, rgb, hsl, oklch.
        for (const QString &format : {u"hex"_s, u"rgb"_s, u"hsl"_s, u"oklch"_s})
            all.append(markOf(view, format));
        return all;
    }

    void press(QQuickItem *view, const QString &format)
    {
        QQuickItem *button = item(item(view, u"notation_"_s + format), u"copyButton"_s);
        ASSERT_TRUE(button);
        // A real click at the button's centre tests its hit area along with its handler.
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre(button));
    }

    // Marks do not run out until a test calls advance, however slow the machine is.
    platform::ManualScheduler timers;
    QStringList written;
};

TEST_P(PreviewColourViewTest, RowsMarksAndCopies)
{
    QQuickItem *view = show(u"rgb(10, 20, 30)"_s, ColourTone::dark);
    ASSERT_TRUE(view);
    // 10, 20 and 30 are 0A, 14 and 1E in hex, so the caption is converted from the rgb text.
    EXPECT_EQ(child(view, u"caption"_s)->property("text").toString(), u"#0A141E"_s);
    EXPECT_EQ(child(view, u"pastesAs"_s)->property("text").toString(), u"Pastes as RGB"_s);
    // The caption's colour follows the tone given to show, so it is white in the light run as
    // well.
    EXPECT_EQ(child(view, u"caption"_s)->property("color").value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(item(item(view, u"notation_hex"_s), u"value"_s)->property("text").toString(), u"#0A141E"_s);
    EXPECT_EQ(marks(view), (QStringList{u""_s, u"Copied as"_s, u""_s, u""_s}));

    press(view, u"hsl"_s);
    // The largest channel is 30 and the smallest 10: lightness is 40 / 510, about 8%, saturation
    // 20 / 40 = 50%, and hue 240 - 30 = 210.
    EXPECT_EQ(written, QStringList{u"hsl(210, 50%, 8%)"_s});
    EXPECT_EQ(marks(view), (QStringList{u""_s, u"Copied as"_s, u"Copied"_s, u""_s}));
    // The mark fades in, and out again with its text kept until it is gone.
    QQuickItem *hslMark = item(item(view, u"notation_hsl"_s), u"mark"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return hslMark->opacity() == 1; }, 3000));
    EXPECT_EQ(item(hslMark, u"markText"_s)->property("text").toString(), u"Copied"_s);
    timers.advance(1.4);
    EXPECT_EQ(marks(view), (QStringList{u""_s, u"Copied as"_s, u""_s, u""_s}));
    // The row's property is already empty here, but the item still holds the word; otherwise the
    // mark would go blank before it had faded.
    EXPECT_EQ(item(hslMark, u"markText"_s)->property("text").toString(), u"Copied"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !hslMark->isVisible(); }, 3000));

    press(view, u"rgb"_s);
    // One row shows one mark, so "Copied" stands in for "Copied as" until it runs out.
    EXPECT_EQ(marks(view), (QStringList{u""_s, u"Copied"_s, u""_s, u""_s}));
    timers.advance(1.4);
    EXPECT_EQ(marks(view), (QStringList{u""_s, u"Copied as"_s, u""_s, u""_s}));

    // Outside the circle of the button's frame a press copies nothing.
    QQuickItem *button = item(item(view, u"notation_hex"_s), u"copyButton"_s);
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, button->mapToScene(QPointF(1, 1)).toPoint());
    // The two entries are the hsl and rgb presses from above.
    EXPECT_EQ(written.size(), 2);
}

TEST_P(PreviewColourViewTest, HalfOpaqueRedPastesAsHex)
{
    QQuickItem *view = show(u"#FF000080"_s, ColourTone::light);
    ASSERT_TRUE(view);
    EXPECT_EQ(child(view, u"caption"_s)->property("text").toString(), u"#FF000080"_s);
    EXPECT_EQ(child(view, u"caption"_s)->property("color").value<QColor>(), QColor(29, 29, 31));
    EXPECT_EQ(marks(view), (QStringList{u"Copied as"_s, u""_s, u""_s, u""_s}));
    // The alpha byte 80 is 128, and 128 / 255 rounds to 0.50.
    EXPECT_EQ(item(item(view, u"notation_rgb"_s), u"value"_s)->property("text").toString(), u"rgba(255, 0, 0, 0.50)"_s);
}

TEST_P(PreviewColourViewTest, NoColourShowsAClearSwatchAndNoRows)
{
    QQuickItem *view = show(u"not a colour"_s, ColourTone::light);
    ASSERT_TRUE(view);
    // Only alpha is compared, since a fully clear colour looks the same whatever its other
    // channels hold.
    EXPECT_EQ(child(view, u"swatchFill"_s)->property("color").value<QColor>().alpha(), 0);
    // Text that is no colour still gets a paste line, and it names HEX.
    EXPECT_EQ(child(view, u"pastesAs"_s)->property("text").toString(), u"Pastes as HEX"_s);
    EXPECT_EQ(child(view, u"caption"_s)->property("text").toString(), QString());
    EXPECT_FALSE(child(view, u"notations"_s)->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Appearances, PreviewColourViewTest,
                         testing::Values(kit::HouseAppearancePreference::light, kit::HouseAppearancePreference::dark), testenv::caseName);

} // namespace
