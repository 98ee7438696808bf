// The program's icon: one 32 x 32 picture of at most 16 colours, and the theme's PNG files and the
// Windows icon's pictures scaled from it pixel for pixel, so every size shows the same picture
// without blurred edges.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QRect>
#include <QSet>
#include <QString>

#include <string>
#include <vector>

namespace {

const QString picturePath = QStringLiteral(TAMLO_ICON_PICTURE);
const QString themeDir = QStringLiteral(TAMLO_ICON_THEME_DIR);
const QString appId = QStringLiteral(TAMLO_APP_ID);

QImage loadArgb(const QString &path) { return QImage(path).convertToFormat(QImage::Format_ARGB32); }

QSet<QRgb> coloursOf(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return colours;
}

TEST(WindowIcon, IsOne32By32PictureOfAtMost16OpaqueColours)
{
    const QImage picture = loadArgb(picturePath);
    ASSERT_FALSE(picture.isNull()) << qPrintable(picturePath);
    EXPECT_EQ(picture.width(), 32);
    EXPECT_EQ(picture.height(), 32);
    const QSet<QRgb> colours = coloursOf(picture);
    EXPECT_LE(colours.size(), 16);
    // More than a plain square: the picture shows the board and discs of both sides.
    EXPECT_GE(colours.size(), 3);
    for (QRgb colour : colours)
        EXPECT_EQ(qAlpha(colour), 255) << "a see-through pixel would show the desktop behind";
}

// The Windows icon holds the picture at the small icon's size, the window's, and Explorer's large
// and extra large views', each scaled from it pixel for pixel (a nearest source pixel, no blur).
TEST(WindowsIcon, ShowsThePictureAtEverySizeWindowsAsksFor)
{
    const QImage picture = loadArgb(picturePath);
    QImageReader reader(QStringLiteral(TAMLO_WINDOWS_ICON));
    ASSERT_TRUE(reader.canRead()) << TAMLO_WINDOWS_ICON << ": " << qPrintable(reader.errorString());
    std::vector<int> sizes;
    for (int i = 0; i < reader.imageCount(); ++i) {
        ASSERT_TRUE(reader.jumpToImage(i));
        const QImage icon = reader.read().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(icon.isNull()) << "picture " << i << ": " << qPrintable(reader.errorString());
        ASSERT_EQ(icon.width(), icon.height()) << "picture " << i;
        const int size = icon.width();
        sizes.push_back(size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                ASSERT_EQ(icon.pixel(x, y),
                          picture.pixel(x * picture.width() / size, y * picture.height() / size))
                    << "at " << x << ", " << y << " of the " << size << " x " << size << " picture";
    }
    EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48, 256}));
}

// The installer's artwork beside its welcome and finish pages: the panel NSIS's pages have room
// for, on the window's yellow, with the picture four times as large, each pixel a 4 x 4 block, in
// its middle.
TEST(InstallerArtwork, ShowsThePictureFourTimesAsLargeOnTheWindowsYellow)
{
    const QImage picture = loadArgb(picturePath);
    const QImage artwork = loadArgb(QStringLiteral(TAMLO_INSTALLER_ARTWORK));
    ASSERT_FALSE(artwork.isNull()) << TAMLO_INSTALLER_ARTWORK;
    ASSERT_EQ(artwork.size(), QSize(164, 314));
    const int size = picture.width() * 4;
    const QRect middle((artwork.width() - size) / 2, (artwork.height() - size) / 2, size, size);
    for (int y = 0; y < artwork.height(); ++y)
        for (int x = 0; x < artwork.width(); ++x) {
            const QRgb wanted = middle.contains(x, y)
                                    ? picture.pixel((x - middle.left()) / 4, (y - middle.top()) / 4)
                                    : qRgb(255, 255, 0);
            ASSERT_EQ(artwork.pixel(x, y), wanted) << "at " << x << ", " << y;
        }
}

std::string sizeName(const testing::TestParamInfo<int> &size)
{
    return std::to_string(size.param) + "px";
}

class ThemeIcon : public testing::TestWithParam<int> {
protected:
    QImage themed() const
    {
        const int size = GetParam();
        return loadArgb(QStringLiteral("%1/%2x%2/apps/%3.png").arg(themeDir).arg(size).arg(appId));
    }
};

TEST_P(ThemeIcon, HasItsSizeAndOnlyThePicturesColours)
{
    const QImage picture = loadArgb(picturePath);
    const QImage image = themed();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), GetParam());
    EXPECT_EQ(image.height(), GetParam());
    // Smooth scaling would mix neighbouring colours into new ones.
    const QSet<QRgb> pictureColours = coloursOf(picture);
    for (QRgb colour : coloursOf(image))
        EXPECT_TRUE(pictureColours.contains(colour))
            << "colour " << qPrintable(QColor::fromRgba(colour).name(QColor::HexArgb))
            << " is not in the picture";
}

// The sizes that are whole multiples of 32 show each pixel of the picture as a square block.
class ThemeIconMultiple : public ThemeIcon {};

TEST_P(ThemeIconMultiple, RepeatsEachPixelOfThePicture)
{
    const int size = GetParam();
    const QImage picture = loadArgb(picturePath);
    const QImage image = themed();
    ASSERT_EQ(image.size(), QSize(size, size));
    const int scale = size / 32;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            ASSERT_EQ(image.pixel(x, y), picture.pixel(x / scale, y / scale))
                << "at " << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(Sizes, ThemeIcon, testing::Values(16, 22, 24, 32, 48, 64, 128, 256),
                         sizeName);
INSTANTIATE_TEST_SUITE_P(Sizes, ThemeIconMultiple, testing::Values(32, 64, 128, 256), sizeName);

} // namespace
