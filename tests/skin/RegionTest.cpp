// The window shape built from a skin picture's rows.
#include "skin/SkinModule.h"

#include "resources/Resources.h"

#include <QImage>
#include <QRandomGenerator>
#include <QRegion>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Picture from text rows: '.' is the top-left colour (white here, to show
// that any colour there counts as transparent), '#' and 'o' are inside, 'a'
// is the top-left colour with another alpha (alpha does not count).
QImage pictureFromRows(const std::vector<const char*>& rows)
{
    const int w = int(std::strlen(rows.front()));
    QImage image(w, int(rows.size()), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < w; ++x) {
            QRgb colour = qRgba(255, 255, 255, 255);
            switch (rows[size_t(y)][x]) {
            case '#': colour = qRgb(40, 50, 60); break;
            case 'o': colour = qRgb(255, 255, 254); break; // one step off still counts
            case 'a': colour = qRgba(255, 255, 255, 0); break;
            default: break;
            }
            image.setPixel(x, y, colour);
        }
    }
    return image;
}

std::vector<QRect> rectsOf(const QRegion& region)
{
    return {region.begin(), region.end()};
}

// The plain definition: one rectangle per run, merged by union row by row.
QRegion unionOfRuns(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb transparent = image.pixel(0, 0) & 0xFFFFFF;
    QRegion result;
    for (int y = 0; y < image.height(); ++y) {
        int start = -1;
        for (int x = 0; x <= image.width(); ++x) {
            const bool inside = x < image.width() && (image.pixel(x, y) & 0xFFFFFF) != transparent;
            if (inside && start < 0)
                start = x;
            if (!inside && start >= 0) {
                result = result.united(QRect(start, y, x - start, 1));
                start = -1;
            }
        }
    }
    return result;
}

struct RegionCase {
    const char* name;
    std::vector<const char*> rows;
    std::vector<QRect> expected;
};

class RegionTable : public ::testing::TestWithParam<RegionCase> {};

TEST_P(RegionTable, BuildsTheRowRuns)
{
    const RegionCase& c = GetParam();
    const QImage picture = pictureFromRows(c.rows);
    const QRegion region = makeRegion(picture);
    EXPECT_EQ(rectsOf(region), c.expected);
    EXPECT_EQ(region, unionOfRuns(picture));
}

INSTANTIATE_TEST_SUITE_P(Pictures, RegionTable, ::testing::Values(
    RegionCase{"Hole", {"......",
                        ".####.",
                        ".#..#.",
                        ".####.",
                        "......"},
               {QRect(1, 1, 4, 1), QRect(1, 2, 1, 1), QRect(4, 2, 1, 1), QRect(1, 3, 4, 1)}},
    RegionCase{"RunToTheRightEdge", {".##",
                                     "..#"},
               {QRect(1, 0, 2, 1), QRect(2, 1, 1, 1)}},
    RegionCase{"FullRow", {".#.",
                           "###"},
               {QRect(1, 0, 1, 1), QRect(0, 1, 3, 1)}},
    RegionCase{"OneColourOnly", {"...",
                                 "..."},
               {}},
    RegionCase{"AlikeRowsMergeAsUnion", {".#o.",
                                         ".o#.",
                                         "...."},
               {QRect(1, 0, 2, 2)}},
    RegionCase{"AlphaIsIgnored", {".a#",
                                  "aaa"},
               {QRect(2, 0, 1, 1)}}),
    [](const ::testing::TestParamInfo<RegionCase>& param) { return std::string(param.param.name); });

TEST(MakeRegion, OneColourPictureGivesNoRegion)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(qRgb(12, 200, 7));
    EXPECT_TRUE(makeRegion(image).isEmpty());
    EXPECT_TRUE(makeRegion(QImage()).isEmpty());
}

TEST(MakeRegion, MatchesTheUnionOfRunsOnNoiseAndOnTheSkins)
{
    QImage noise(97, 61, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random.bounded(3) == 0 ? qRgb(255, 0, 255) : qRgb(0, 0, random.bounded(2)));
    noise.setPixel(0, 0, qRgb(255, 0, 255));
    EXPECT_EQ(makeRegion(noise), unionOfRuns(noise));

    for (int n = 1; n <= 4; ++n) {
        const QImage skin = imageListPicture(n).toImage();
        const QRegion region = makeRegion(skin);
        EXPECT_EQ(region, unionOfRuns(skin)) << "image " << n;
        // Every pixel is inside exactly when it is not the key colour.
        const QRgb key = skin.pixel(0, 0) & 0xFFFFFF;
        int mismatches = 0;
        for (int y = 0; y < skin.height(); ++y)
            for (int x = 0; x < skin.width(); ++x)
                mismatches += region.contains(QPoint(x, y)) != ((skin.pixel(x, y) & 0xFFFFFF) != key);
        EXPECT_EQ(mismatches, 0) << "image " << n;
    }
}

} // namespace
