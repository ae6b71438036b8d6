// The built-in pictures: sizes, key colour, tray looks.
#include "resources/Resources.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

QSize imageListSize(int n)
{
    switch (n) {
    case 1: return {490, 340};
    case 2: return {391, 201};
    case 3: return {336, 152};
    case 4: return {325, 44};
    case 15: return {6, 13};
    default: return {19, 20};
    }
}

TEST(Artwork, ImageListHasItsSizesAndSkinsTheirKeyColour)
{
    for (int n = 1; n <= 15; ++n) {
        const QPixmap picture = imageListPicture(n);
        ASSERT_FALSE(picture.isNull()) << "image " << n;
        EXPECT_EQ(picture.size(), imageListSize(n)) << "image " << n;
    }
    for (int n = 1; n <= 4; ++n) {
        const QImage skin = imageListPicture(n).toImage();
        const QRgb key = qRgb(255, 0, 255);
        EXPECT_EQ(skin.pixel(0, 0), key) << "image " << n;
        EXPECT_EQ(skin.pixel(skin.width() - 1, skin.height() - 1), key) << "image " << n;
        EXPECT_NE(skin.pixel(skin.width() / 2, skin.height() / 2), key) << "image " << n;
    }
    EXPECT_TRUE(imageListPicture(0).isNull());
    EXPECT_TRUE(imageListPicture(16).isNull());
}

TEST(Artwork, ButtonBitmapsAreThreeDistinctOpaqueFaces)
{
    QImage faces[3];
    for (int id = 101; id <= 103; ++id) {
        const QPixmap face = buttonBitmap(id);
        ASSERT_EQ(face.size(), QSize(77, 25)) << id;
        EXPECT_FALSE(face.hasAlphaChannel()) << id;
        faces[id - 101] = face.toImage();
    }
    EXPECT_NE(faces[0], faces[1]);
    EXPECT_NE(faces[1], faces[2]);
    EXPECT_TRUE(buttonBitmap(100).isNull());
}

TEST(Artwork, TrayIconsComeInSeveralSizesAndLookDifferent)
{
    const QIcon normal = trayIconResource(101);
    const QIcon working = trayIconResource(102);
    ASSERT_FALSE(normal.isNull());
    ASSERT_FALSE(working.isNull());
    for (int size : {16, 22, 32, 48, 64}) {
        EXPECT_TRUE(normal.availableSizes().contains(QSize(size, size))) << size;
        EXPECT_NE(normal.pixmap(size).toImage(), working.pixmap(size).toImage()) << size;
    }
    EXPECT_TRUE(trayIconResource(103).isNull());
}

} // namespace
