// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <array>

/// The twelve pictures of a theme, in the order of the theme file's entries.
enum ThemePicture : int {
    PicImgMain, PicBtnOpen, PicBtnSave, PicBtnStop, PicBtnPlay, PicBtnPause, PicBtnRecord,
    PicBtnRecordNext, PicBtnFind, PicBtnConvert, PicBtnFilePool, PicImgPanel, PicCount
};

/// The theme file's key of a picture ("ImgMain", "BtnOpen", …).
const char *ThemeKey(ThemePicture picture);

/// The picture paths of a theme and the pictures loaded from them (the picture holders).
struct ThemePictures
{
    std::array<QString, PicCount> paths;
    std::array<QImage, PicCount> holders;
};

/// The picture paths a theme file names: pictureFolder followed by each entry's value, so a
/// missing or empty entry gives the picture folder itself. A theme file that is missing or lacks
/// the XML layout gives that for every picture.
std::array<QString, PicCount> ReadThemePaths(const QString &themeFile, const QString &pictureFolder);

/// Names (without folder) of the ".wvthm" files directly in themeFolder, in the order the
/// folder walk finds them; empty when the folder cannot be listed.
QStringList ThemeList(const QString &themeFolder);

/// Pictures larger than this many pixels are refused before any memory is taken for them,
/// JPEG, PNG and every other type alike.
constexpr qint64 kMaxPicturePixels = 8192LL * 8192LL;
/// Picture files larger than this are not read.
constexpr qint64 kMaxPictureFileBytes = 64LL * 1024 * 1024;
/// What libjpeg may take for one picture beyond its output rows. A progressive JPEG keeps all
/// its coefficients until the last scan (2 to 6 bytes a pixel), so this bounds the pixels of
/// progressive pictures: about 16 million in the usual colour sampling.
constexpr long kMaxJpegMemory = 48L * 1024 * 1024;
/// Scans a JPEG may have. Each scan passes over the whole picture; encoders write about ten,
/// and a crafted file with thousands of tiny ones would keep the program busy for minutes.
constexpr int kMaxJpegScans = 100;
/// And scans times the picture's 8 x 8 blocks (all colour components) may come to no more than
/// this: about a tenth of a second of scans. A 16-megapixel photo with ten scans needs 4 million.
constexpr qint64 kMaxJpegScanBlocks = 8LL * 1024 * 1024;

/// What decoding a JPEG took, for those who want to know why a picture was refused.
struct JpegDecodeReport
{
    int scans = 0;      ///< scans begun
    int warnings = 0;   ///< warnings libjpeg gave (decoding stops at the first)
};

/// Loads a picture file, its type decided by the extension: ".jpg", ".jpeg", ".jpe" and ".jfif"
/// through libjpeg, everything else through the toolkit's readers. Returns a null image when
/// the file is missing, empty, no regular file, unreadable, truncated, not a picture of that
/// type or larger than kMaxPicturePixels. With a valid limit, a larger picture comes back
/// reduced to at most limit's width and height (each on its own: the pictures this is for are
/// stretched over their controls anyway).
QImage LoadPicture(const QString &path, const QSize &limit = QSize());

/// Decodes JPEG data into 32-bit RGB, CMYK pictures included. Returns a null image on any
/// error, at the first libjpeg warning (such as the one for data that ends early), for
/// pictures larger than kMaxPicturePixels, for more than kMaxJpegScans scans or
/// kMaxJpegScanBlocks blocks of scans, and when libjpeg would need more than kMaxJpegMemory.
/// With a valid limit the picture is decoded at the smallest of libjpeg's reduced sizes (n/8)
/// that is still at least limit (where the picture is larger), and then reduced to at most limit.
QImage DecodeJpeg(const QByteArray &data, const QSize &limit = QSize(), JpegDecodeReport *report = nullptr);

/// A pixel size of a 96 dpi screen on a screen of ppi pixels per inch: n up to 96, otherwise
/// n * ppi / 96 truncated.
int ScaleForScreen(int n, int ppi);

/// Stretches a picture to exactly width x height pixels (already scaled for the screen) with
/// 32 bits per pixel; a null picture stays null.
void StretchPicture(QImage &holder, int width, int height);
