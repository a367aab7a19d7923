// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// Build tool: turns a rendered PNG into the JPEG a theme names.
//   wavorin_make_jpeg IN.png OUT.jpg [QUALITY]
#include <QImage>
#include <QString>

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

// Exit status 2 means wrong usage and 1 means the PNG could not be read or the JPEG could not be
// written.
int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s IN.png OUT.jpg [QUALITY]\n", argv[0]);
        return 2;
    }
    // RGB888 gives three bytes per pixel in R, G, B order, which matches input_components 3 and
    // JCS_RGB below; an unreadable file gives a null image, and the conversion keeps it null.
    const QImage image = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB888);
    if (image.isNull()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    FILE *out = std::fopen(argv[2], "wb");
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The standard error manager ends the process on a fatal libjpeg error, so the calls below
    // need no status checks.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Defaults depend on in_color_space, so they must be set after it; quality comes after the
    // defaults, which would reset it.
    jpeg_set_defaults(&info);
    // A QUALITY that is not a number reads as 0 through atoi; TRUE keeps the quantization tables
    // baseline-compatible.
    jpeg_set_quality(&info, argc > 3 ? std::atoi(argv[3]) : 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg takes non-const rows but only reads them; each QImage row holds at least width
        // times 3 bytes, one scanline per call.
        JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // fclose can still fail while flushing buffered JPEG data, so its result decides the exit
    // status.
    return std::fclose(out) == 0 ? 0 : 1;
}
