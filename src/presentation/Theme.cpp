// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "presentation/Theme.h"

#include "files/FileTools.h"
#include "storage/InitFileStore.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <csetjmp>
#include <cstdio>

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
// decoder. Warnings (corrupt or missing data) are counted, since libjpeg goes on after them
// and hands back a picture with made-up rows.
struct JpegErrors
{
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    int warnings;
};

void jpegErrorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors *>(info->err)->jump, 1);
}

void jpegMessage(j_common_ptr info, int level)
{
    if (level < 0)
        ++reinterpret_cast<JpegErrors *>(info->err)->warnings;
}

void jpegSilent(j_common_ptr) {}

// Where decoded rows go. The image lives in the caller's frame, outside the one that
// setjmp marks, so a jump never skips its destructor.
struct JpegTarget
{
    QImage *image;
};

// Only plain C data lives in this frame: a longjmp back into it skips no destructor.
bool decodeJpegInto(const unsigned char *data, unsigned long size, JpegTarget *target)
{
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = jpegErrorExit;
    errors.mgr.emit_message = jpegMessage;
    errors.mgr.output_message = jpegSilent;
    errors.warnings = 0;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, size);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK
        || !fitsInMemory(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_components != 3 || !fitsInMemory(info.output_width, info.output_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    *target->image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB888);
    if (target->image->isNull()) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = target->image->scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return errors.warnings == 0;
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

QImage DecodeJpeg(const QByteArray &data)
{
    QImage image;
    JpegTarget target{&image};
    if (data.isEmpty()
        || !decodeJpegInto(reinterpret_cast<const unsigned char *>(data.constData()),
                           static_cast<unsigned long>(data.size()), &target))
        return QImage();
    return image;
}

QImage LoadPicture(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() <= 0 || info.size() > kMaxPictureFileBytes)
        return QImage();
    if (isJpegName(path)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QImage();
        return DecodeJpeg(file.readAll());
    }
    // The extension decides the type; the toolkit would otherwise guess from the content.
    const QByteArray format = info.suffix().toLower().toLatin1();
    if (!QImageReader::supportedImageFormats().contains(format))
        return QImage();
    QImageReader reader(path, format);
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    if (!reader.canRead() || !fitsInMemory(size.width(), size.height()))
        return QImage();
    QImage image;
    if (!reader.read(&image))
        return QImage();
    return image;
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
