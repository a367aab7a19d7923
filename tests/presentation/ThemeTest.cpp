// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "presentation/Theme.h"

#include "PictureFiles.h"
#include "TestFolders.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage testPicture()
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 30));
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 48; ++y)
            image.setPixelColor(x, y, QColor(20, 60, 220));
    return image;
}

// A JPEG whose frame header claims 30000 x 30000 pixels.
QByteArray hugeJpeg()
{
    QByteArray jpeg = encoded(testPicture(), "JPEG");
    for (qsizetype i = 0; i + 8 < jpeg.size(); ++i) {
        const uchar m = uchar(jpeg[i + 1]);
        if (uchar(jpeg[i]) == 0xFF && (m == 0xC0 || m == 0xC1 || m == 0xC2)) {
            qToBigEndian<quint16>(30000, jpeg.data() + i + 5);
            qToBigEndian<quint16>(30000, jpeg.data() + i + 7);
            break;
        }
    }
    return jpeg;
}

quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char c : data) {
        crc ^= uchar(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG whose header claims 30000 x 30000 pixels, with a correct checksum.
QByteArray hugePng()
{
    QByteArray png = encoded(testPicture(), "PNG");
    const qsizetype ihdr = png.indexOf("IHDR");
    qToBigEndian<quint32>(30000, png.data() + ihdr + 4);
    qToBigEndian<quint32>(30000, png.data() + ihdr + 8);
    qToBigEndian<quint32>(crc32(png.mid(ihdr, 17)), png.data() + ihdr + 17);
    return png;
}

class ThemeTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }
    QString write(const QString &name, const QByteArray &bytes)
    {
        WriteAll(path(name), bytes);
        return path(name);
    }
    QTemporaryDir m_dir;
};

// JPEG pictures come through libjpeg with their size and colours.
TEST_F(ThemeTest, DecodesJpeg)
{
    const QImage image = LoadPicture(write("good.JPG", encoded(testPicture(), "JPEG")));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(64, 48));
    const QColor left = image.pixelColor(10, 20), right = image.pixelColor(50, 20);
    EXPECT_LT(left.red(), 60);
    EXPECT_GT(left.blue(), 180);
    EXPECT_GT(right.red(), 160);
    EXPECT_LT(right.blue(), 70);
    QImage gray = testPicture().convertToFormat(QImage::Format_Grayscale8);
    EXPECT_EQ(LoadPicture(write("gray.jpeg", encoded(gray, "JPEG"))).size(), QSize(64, 48));
    EXPECT_EQ(LoadPicture(write("good.png", encoded(testPicture(), "PNG"))).size(), QSize(64, 48));
    EXPECT_EQ(LoadPicture(write("good.bmp", encoded(testPicture(), "BMP"))).size(), QSize(64, 48));
}

// Broken pictures give an empty picture, without a message and without taking memory for
// pictures that claim to be huge.
TEST_F(ThemeTest, BrokenPicturesAreEmpty)
{
    const QByteArray jpeg = encoded(testPicture(), "JPEG");
    const QByteArray png = encoded(testPicture(), "PNG");
    QDir().mkpath(path("folder.jpg"));
    const struct { const char *name; QByteArray bytes; } cases[] = {
        {"empty.jpg", ""},
        {"truncated.jpg", jpeg.left(jpeg.size() * 2 / 3)},
        {"header-only.jpg", jpeg.left(200)},
        {"text.jpg", "This is no picture at all.\n"},
        {"huge.jpg", hugeJpeg()},
        {"png-named.jpg", png},
        {"jpeg-named.png", jpeg},
        {"truncated.png", png.left(png.size() / 2)},
        {"huge.png", hugePng()},
        {"text.bmp", "BM but nothing else"},
        {"unknown.xyz", png},
    };
    for (const auto &c : cases) {
        QElapsedTimer timer;
        timer.start();
        EXPECT_TRUE(LoadPicture(write(c.name, c.bytes)).isNull()) << c.name;
        EXPECT_LT(timer.elapsed(), 2000) << c.name;
    }
    EXPECT_TRUE(LoadPicture(path("missing.jpg")).isNull());
    EXPECT_TRUE(LoadPicture(path("folder.jpg")).isNull());
    EXPECT_TRUE(LoadPicture(QString()).isNull());
    EXPECT_TRUE(DecodeJpeg(QByteArray()).isNull());
}

// A theme names its pictures relative to the picture folder, subfolders included; a missing
// entry, a missing theme and a theme without the XML layout give the picture folder itself.
TEST_F(ThemeTest, ThemePaths)
{
    const QString pictures = path("Images/");
    const QString theme = write("a.wvthm", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<InitFile>\r\n"
                                           "  <BtnOpen>sub/open.png</BtnOpen>\r\n"
                                           "  <ImgPanel>panel.jpg</ImgPanel>\r\n  <BtnSave></BtnSave>\r\n"
                                           "</InitFile>\r\n");
    const auto paths = ReadThemePaths(theme, pictures);
    EXPECT_EQ(paths[PicBtnOpen], pictures + "sub/open.png");
    EXPECT_EQ(paths[PicImgPanel], pictures + "panel.jpg");
    EXPECT_EQ(paths[PicBtnSave], pictures);
    EXPECT_EQ(paths[PicImgMain], pictures);
    const QString plain = write("plain.wvthm", "BtnOpen=\"open.png\"\r\n<BtnOpen>open.png</BtnOpen>\r\n");
    for (const QString &file : {plain, path("missing.wvthm"), m_dir.path()}) {
        for (const QString &p : ReadThemePaths(file, pictures))
            EXPECT_EQ(p, pictures) << file.toStdString();
    }
    EXPECT_STREQ(ThemeKey(PicBtnRecordNext), "BtnRecordNext");
}

// The theme list holds the ".wvthm" files directly in the theme folder, whatever their case.
TEST_F(ThemeTest, ThemeList)
{
    for (const char *name : {"a.wvthm", "b.WVTHM", "c.wvthm.bak", "d.wvth", ".wvthm", "sub/e.wvthm"}) {
        QDir().mkpath(QFileInfo(path(name)).path());
        write(name, "x");
    }
    QStringList names = ThemeList(m_dir.path() + '/');
    names.sort();
    EXPECT_EQ(names, QStringList({"a.wvthm", "b.WVTHM"}));
    EXPECT_TRUE(ThemeList(path("missing/")).isEmpty());
}

// Sizes grow with the screen above 96 pixels per inch, truncated.
TEST(ScaleForScreen, Truncates)
{
    const struct { int n, ppi, result; } cases[] = {
        {42, 72, 42}, {42, 96, 42}, {42, 120, 52}, {30, 120, 37}, {42, 144, 63}, {30, 144, 45},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ScaleForScreen(c.n, c.ppi), c.result) << c.n << " at " << c.ppi;
}

// Stretching gives exactly the asked size with 32 bits per pixel; an empty picture stays empty.
TEST(StretchPicture, ExactSize)
{
    QImage holder = testPicture();
    StretchPicture(holder, 42, 30);
    EXPECT_EQ(holder.size(), QSize(42, 30));
    EXPECT_EQ(holder.depth(), 32);
    QImage empty;
    StretchPicture(empty, 42, 42);
    EXPECT_TRUE(empty.isNull());
}
}

namespace {
class PictureTest : public ThemeTest
{
};

// CMYK JPEGs (as image editors write them, inverted with an Adobe marker) show in RGB.
TEST_F(PictureTest, CmykJpegShows)
{
    const QImage image = LoadPicture(write("cmyk.jpg", MakeJpeg(64, 48, JpegColours::AdobeCmyk)));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(64, 48));
    const QColor left = image.pixelColor(10, 20), right = image.pixelColor(54, 20);
    EXPECT_LT(left.red(), 40);
    EXPECT_GT(left.blue(), 200);
    EXPECT_GT(right.red(), 200);
    EXPECT_LT(right.blue(), 40);
}

// Crafted progressive JPEGs never hold the decoder: scans without data stop it at the first
// warning, and valid scans beyond the limit stop it there; encoders' own progressive files
// still decode.
TEST_F(PictureTest, CraftedScansStopEarly)
{
    int manyScans = 0;
    const QByteArray many = ProgressiveGreyJpeg(512, 512, true, &manyScans);
    ASSERT_GT(manyScans, kMaxJpegScans);
    const struct { const char *name; QByteArray bytes; int maxScans; } refused[] = {
        {"8192 x 8192, 5000 empty scans", EmptyScansJpeg(8192, 8192, 5000), 1},
        {"2048 x 2048, 200 empty scans", EmptyScansJpeg(2048, 2048, 200), 2},
        {"512 x 512, every scan the format allows", many, kMaxJpegScans + 1},
        {"4096 x 2048, every scan the format allows", ProgressiveGreyJpeg(4096, 2048, true),
         int(kMaxJpegScanBlocks / (512 * 256)) + 1},
    };
    for (const auto &c : refused) {
        JpegDecodeReport report;
        EXPECT_TRUE(DecodeJpeg(c.bytes, QSize(), &report).isNull()) << c.name;
        EXPECT_LE(report.scans, c.maxScans) << c.name;
        EXPECT_LE(report.warnings, 1) << c.name;
    }
    JpegDecodeReport report;
    const QImage progressive = DecodeJpeg(MakeJpeg(640, 480, JpegColours::Rgb, true), QSize(), &report);
    EXPECT_EQ(progressive.size(), QSize(640, 480));
    EXPECT_GT(report.scans, 1);
    EXPECT_EQ(report.warnings, 0);
    EXPECT_EQ(DecodeJpeg(ProgressiveGreyJpeg(1024, 768, false)).size(), QSize(1024, 768));
}

// A progressive picture keeps all of its coefficients in memory until its last scan: one that
// would need more than libjpeg is allowed is refused before they are taken, at any output size.
TEST_F(PictureTest, ProgressiveMemoryIsBounded)
{
    const QByteArray huge = ProgressiveGreyJpeg(8192, 8192, false); // 128 MB of coefficients
    EXPECT_TRUE(DecodeJpeg(huge, QSize(800, 600)).isNull());
    EXPECT_EQ(DecodeJpeg(ProgressiveGreyJpeg(4096, 2048, false), QSize(800, 600)).size(), QSize(800, 600));
}

// One size limit for every type: a picture within it loads as JPEG and as PNG (the toolkit's
// own reader would refuse the PNG), one pixel beyond it is refused as either.
TEST_F(PictureTest, OneSizeLimitForAllTypes)
{
    QImage big(6000, 6000, QImage::Format_RGB32);
    big.fill(QColor(10, 120, 200));
    const QString png = write("big.png", encoded(big, "PNG"));
    big = QImage();
    EXPECT_EQ(LoadPicture(png).size(), QSize(6000, 6000));
    EXPECT_EQ(LoadPicture(write("big.jpg", MakeJpeg(6000, 6000))).size(), QSize(6000, 6000));

    QImage over(8193, 8192, QImage::Format_Grayscale8);
    over.fill(90);
    EXPECT_TRUE(LoadPicture(write("over.png", encoded(over, "PNG"))).isNull());
    over = QImage();
    EXPECT_TRUE(LoadPicture(write("over.jpg", MakeJpeg(8193, 8192, JpegColours::Gray))).isNull());
    EXPECT_EQ(LoadPicture(write("edge.jpg", MakeJpeg(8192, 8192, JpegColours::Gray)), QSize(800, 600)).size(),
              QSize(800, 600));
}

// With a limit, large pictures come back no larger than it in either direction (and small
// ones as they are), the colours kept.
TEST_F(PictureTest, LargePicturesComeBackReduced)
{
    const struct { const char *name; int w, h; QSize limit; QSize expected; } cases[] = {
        {"8000 x 8000", 8000, 8000, QSize(1920, 1080), QSize(1920, 1080)},
        {"wide", 8000, 500, QSize(1920, 1080), QSize(1920, 500)},
        {"small", 300, 200, QSize(1920, 1080), QSize(300, 200)},
        {"no limit", 300, 200, QSize(), QSize(300, 200)},
    };
    for (const auto &c : cases) {
        const QImage image = LoadPicture(write("r.jpg", MakeJpeg(c.w, c.h)), c.limit);
        EXPECT_EQ(image.size(), c.expected) << c.name;
        EXPECT_GT(image.pixelColor(image.width() / 4, image.height() / 2).blue(), 180) << c.name;
        EXPECT_GT(image.pixelColor(image.width() * 3 / 4, image.height() / 2).red(), 160) << c.name;
    }
}
}
