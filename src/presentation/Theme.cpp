// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "presentation/Theme.h"

#include "files/FileTools.h"
#include "storage/InitFileStore.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace {
const char *const kKeys[PicCount] = {"ImgMain",  "BtnOpen",       "BtnSave", "BtnStop",
                                     "BtnPlay",  "BtnPause",      "BtnRecord",
                                     "BtnRecordNext", "BtnFind",  "BtnConvert",
                                     "BtnFilePool", "ImgPanel"};

bool fitsInMemory(qint64 width, qint64 height)
{
    return width > 0 && height > 0 && width <= 32767 && height <= 32767
           && width * height <= kMaxPicturePixels;
}

// libjpeg reports errors through error_exit, which must not return: it jumps back to the
// decoder. Warnings (corrupt or missing data) mean the picture is refused, so the first one
// jumps back as well: libjpeg would go on and hand back a picture with made-up rows, after
// possibly thousands of scans. The progress monitor counts scans the same way.
struct JpegErrors
{
    jpeg_error_mgr mgr;
    jpeg_progress_mgr progress;
    std::jmp_buf jump;
    JpegDecodeReport *report;
};

JpegErrors *errorsOf(j_common_ptr info)
{
    return reinterpret_cast<JpegErrors *>(info->err);
}

void jpegErrorExit(j_common_ptr info)
{
    std::longjmp(errorsOf(info)->jump, 1);
}

void jpegMessage(j_common_ptr info, int level)
{
    if (level < 0) {
        ++errorsOf(info)->report->warnings;
        std::longjmp(errorsOf(info)->jump, 1);
    }
}

void jpegSilent(j_common_ptr) {}

void jpegProgress(j_common_ptr info)
{
    if (!info->is_decompressor)
        return;
    JpegErrors *errors = errorsOf(info);
    const auto *d = reinterpret_cast<j_decompress_ptr>(info);
    const int scan = d->input_scan_number;
    errors->report->scans = qMax(errors->report->scans, scan);
    qint64 blocks = 0;
    for (int c = 0; c < d->num_components; ++c)
        blocks += qint64(d->comp_info[c].width_in_blocks) * d->comp_info[c].height_in_blocks;
    if (scan > kMaxJpegScans || qint64(scan) * blocks > kMaxJpegScanBlocks)
        std::longjmp(errors->jump, 1);
}

// The smallest of libjpeg's output sizes (n/8 of the picture, n from 1 to 8) that still holds
// the wanted size: decoding at it costs a fraction of the full picture.
unsigned eighthsFor(qint64 width, qint64 height, const QSize &limit)
{
    if (!limit.isValid() || limit.isEmpty())
        return 8;
    const qint64 wantW = qMin<qint64>(width, limit.width());
    const qint64 wantH = qMin<qint64>(height, limit.height());
    for (unsigned n = 1; n < 8; ++n) {
        if ((width * n + 7) / 8 >= wantW && (height * n + 7) / 8 >= wantH)
            return n;
    }
    return 8;
}

// libjpeg writes the bytes of the toolkit's 32-bit RGB pixels (0xffRRGGBB in memory order).
constexpr J_COLOR_SPACE kRgb32 = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;

// CMYK as JPEG files hold it into RGB. Adobe's applications write the inks inverted (and mark
// the file); without the marker they are taken as written.
void cmykRowToRgb(const JSAMPLE *cmyk, QRgb *rgb, JDIMENSION width, bool inverted)
{
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4) {
        const unsigned c = inverted ? cmyk[0] : 255u - cmyk[0];
        const unsigned m = inverted ? cmyk[1] : 255u - cmyk[1];
        const unsigned y = inverted ? cmyk[2] : 255u - cmyk[2];
        const unsigned k = inverted ? cmyk[3] : 255u - cmyk[3];
        rgb[x] = qRgb(int(c * k / 255u), int(m * k / 255u), int(y * k / 255u));
    }
}

// Where decoded rows go. The image and the row buffer live in the caller's frame, outside
// the one that setjmp marks, so a jump never skips their destructors.
struct JpegTarget
{
    QImage *image;
    std::vector<JSAMPLE> *cmykRow;
    QSize limit;
};

// Only plain C data lives in this frame: a longjmp back into it skips no destructor.
bool decodeJpegInto(const unsigned char *data, unsigned long size, JpegTarget *target,
                    JpegDecodeReport *report)
{
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = jpegErrorExit;
    errors.mgr.emit_message = jpegMessage;
    errors.mgr.output_message = jpegSilent;
    errors.progress.progress_monitor = jpegProgress;
    errors.report = report;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kMaxJpegMemory;
    info.progress = &errors.progress;
    jpeg_mem_src(&info, data, size);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK
        || !fitsInMemory(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : kRgb32;
    info.scale_num = eighthsFor(info.image_width, info.image_height, target->limit);
    info.scale_denom = 8;
    jpeg_start_decompress(&info);
    if (info.output_components != 4 || !fitsInMemory(info.output_width, info.output_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    *target->image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    if (target->image->isNull()) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (cmyk)
        target->cmykRow->resize(size_t(info.output_width) * 4);
    while (info.output_scanline < info.output_height) {
        uchar *line = target->image->scanLine(int(info.output_scanline));
        JSAMPROW row = cmyk ? target->cmykRow->data() : line;
        if (jpeg_read_scanlines(&info, &row, 1) != 1)
            break;
        if (cmyk)
            cmykRowToRgb(row, reinterpret_cast<QRgb *>(line), info.output_width, info.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

QImage reduced(const QImage &image, const QSize &limit)
{
    if (image.isNull() || !limit.isValid() || limit.isEmpty())
        return image;
    const QSize size(qMin(image.width(), limit.width()), qMin(image.height(), limit.height()));
    if (size == image.size())
        return image;
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool isJpegName(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")
           || suffix == QLatin1String("jpe") || suffix == QLatin1String("jfif");
}
}

const char *ThemeKey(ThemePicture picture)
{
    return kKeys[picture];
}

std::array<QString, PicCount> ReadThemePaths(const QString &themeFile, const QString &pictureFolder)
{
    std::array<QString, PicCount> paths;
    InitFileStore theme(InitFileStore::Mode::Xml);
    if (QFileInfo(themeFile).isFile() && QFileInfo(themeFile).size() <= kMaxPictureFileBytes)
        theme.Load(themeFile);
    for (int i = 0; i < PicCount; ++i)
        paths[i] = pictureFolder + theme.ReadString(QLatin1String(kKeys[i]), QString());
    return paths;
}

QStringList ThemeList(const QString &themeFolder)
{
    FileTools tools;
    WalkSpec spec;
    spec.Folder = themeFolder;
    spec.NameFilter = QStringLiteral("*");
    spec.ExtensionList = QStringLiteral(".wvthm");
    tools.Configure(spec);
    QStringList names;
    QString path;
    QDateTime time;
    qint64 size = 0;
    for (bool more = tools.FirstEntry(path, time, size); more; more = tools.NextEntry(path, time, size)) {
        if (!path.isEmpty())
            names << path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    }
    return names;
}

QImage DecodeJpeg(const QByteArray &data, const QSize &limit, JpegDecodeReport *report)
{
    JpegDecodeReport ignored;
    JpegDecodeReport &r = report ? *report : ignored;
    r = JpegDecodeReport();
    QImage image;
    std::vector<JSAMPLE> cmykRow;
    JpegTarget target{&image, &cmykRow, limit};
    if (data.isEmpty()
        || !decodeJpegInto(reinterpret_cast<const unsigned char *>(data.constData()),
                           static_cast<unsigned long>(data.size()), &target, &r))
        return QImage();
    return reduced(image, limit);
}

QImage LoadPicture(const QString &path, const QSize &limit)
{
    QByteArray data;
    if (!ReadRegularFile(path, kMaxPictureFileBytes, data) || data.isEmpty())
        return QImage();
    if (isJpegName(path))
        return DecodeJpeg(data, limit);
    // The extension decides the type; the toolkit would otherwise guess from the content.
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (!QImageReader::supportedImageFormats().contains(format))
        return QImage();
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    // The toolkit's own limit (128 MB) would refuse pictures libjpeg takes; one limit for all.
    reader.setAllocationLimit(int(kMaxPicturePixels * 4 / (1024 * 1024)));
    const QSize size = reader.size();
    if (!reader.canRead() || !fitsInMemory(size.width(), size.height()))
        return QImage();
    QImage image;
    if (!reader.read(&image))
        return QImage();
    return reduced(image, limit);
}

int ScaleForScreen(int n, int ppi)
{
    return ppi <= 96 ? n : int(qint64(n) * ppi / 96);
}

void StretchPicture(QImage &holder, int width, int height)
{
    if (holder.isNull() || width <= 0 || height <= 0)
        return;
    holder = holder.convertToFormat(QImage::Format_ARGB32)
                 .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
