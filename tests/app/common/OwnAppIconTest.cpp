#include "app/common/OwnAppIcon.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>

namespace {

// Restores the process's window icon after a test that sets one.
class OwnAppIconTest : public ::testing::Test {
protected:
    void TearDown() override { QGuiApplication::setWindowIcon(QIcon()); }
};

TEST_F(OwnAppIconTest, WithoutAWindowIconTheBundledOneIsDrawn)
{
    QGuiApplication::setWindowIcon(QIcon());
    const QImage icon = app::ownAppIcon({64, 64});
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(64, 64));
    // The drawing fills the middle and leaves the corners of its rounded square clear.
    EXPECT_EQ(icon.pixelColor(32, 32).alpha(), 255);
    EXPECT_EQ(icon.pixelColor(0, 0).alpha(), 0);
}

TEST_F(OwnAppIconTest, TheWindowIconWinsWhenSet)
{
    QPixmap green(32, 32);
    green.fill(Qt::green);
    QGuiApplication::setWindowIcon(QIcon(green));
    const QImage icon = app::ownAppIcon({32, 32});
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixelColor(16, 16), QColor(Qt::green));
}

TEST_F(OwnAppIconTest, TheApplicationsLazyWindowIconDrawsTheBundledOne)
{
    // As the application sets it at start: the drawing is rendered only when asked for.
    QGuiApplication::setWindowIcon(QIcon(QString::fromLatin1(app::ownAppIconPath)));
    const QImage icon = app::ownAppIcon({64, 64});
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixelColor(32, 32).alpha(), 255);
    EXPECT_EQ(icon.pixelColor(0, 0).alpha(), 0);
}

TEST_F(OwnAppIconTest, AWindowIconOfDrawnPicturesHoldsEachSizeAsDrawn)
{
    std::vector<QImage> drawn;
    for (const int side : app::windowIconSizes)
        drawn.push_back(app::drawnOwnAppIcon({side, side}));
    const QIcon icon = app::windowIconOf(drawn);
    // The window system is given the sizes the icon holds, each picture as it was drawn.
    ASSERT_EQ(icon.availableSizes().size(), static_cast<qsizetype>(app::windowIconSizes.size()));
    for (std::size_t i = 0; i < app::windowIconSizes.size(); ++i) {
        const QSize size(app::windowIconSizes.at(i), app::windowIconSizes.at(i));
        EXPECT_TRUE(icon.availableSizes().contains(size)) << size.width();
        EXPECT_EQ(icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), drawn.at(i))
            << size.width();
    }
    EXPECT_TRUE(app::windowIconOf({}).isNull());
}

} // namespace
