// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "PictureFiles.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

QByteArray MakeJpeg(int width, int height, JpegColours colours, bool progressive)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    const int components = colours == JpegColours::Gray ? 1 : colours == JpegColours::Rgb ? 3 : 4;
    info.input_components = components;
    info.in_color_space = colours == JpegColours::Gray ? JCS_GRAYSCALE
                          : colours == JpegColours::Rgb ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 85, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(size_t(width) * size_t(components));
    for (int x = 0; x < width; ++x) {
        JSAMPLE *p = row.data() + size_t(x) * size_t(components);
        const bool left = x < width / 2;
        switch (colours) {
        case JpegColours::Gray: p[0] = left ? 40 : 220; break;
        case JpegColours::Rgb: p[0] = left ? 20 : 200, p[1] = left ? 60 : 40, p[2] = left ? 220 : 30; break;
        case JpegColours::AdobeCmyk:
            // Ink amounts, inverted as Adobe writes them: blue is C, M full; red is M, Y full.
            p[0] = JSAMPLE(255 - (left ? 255 : 0)), p[1] = JSAMPLE(255 - 255),
            p[2] = JSAMPLE(255 - (left ? 0 : 255)), p[3] = 255;
            break;
        }
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char *>(buffer), qsizetype(size));
    std::free(buffer);
    return bytes;
}

namespace {
void put16(QByteArray &out, int value)
{
    out += char((value >> 8) & 0xFF);
    out += char(value & 0xFF);
}

// Start of image, a table of ones, the progressive frame header of one grey component, a DC
// Huffman table of one one-bit code (a zero difference) and an AC table of the end-of-band
// runs EOB0 to EOB14, 4-bit codes each, the code of EOBr being r.
QByteArray progressiveHead(int width, int height)
{
    QByteArray out("\xFF\xD8", 2);
    out += QByteArray("\xFF\xDB\x00\x43\x00", 5) + QByteArray(64, '\x01');
    out += QByteArray("\xFF\xC2\x00\x0B\x08", 5);
    put16(out, height);
    put16(out, width);
    out += QByteArray("\x01\x01\x11\x00", 4);
    out += QByteArray("\xFF\xC4\x00\x14\x00\x01", 6) + QByteArray(15, '\0') + QByteArray(1, '\0');
    out += QByteArray("\xFF\xC4\x00\x22\x10\x00\x00\x00\x0F", 9) + QByteArray(12, '\0');
    for (int r = 0; r <= 14; ++r)
        out += char(r << 4);
    return out;
}

void scanHeader(QByteArray &out, int ss, int se, int ah, int al)
{
    out += QByteArray("\xFF\xDA\x00\x08\x01\x01\x00", 7);
    out += char(ss);
    out += char(se);
    out += char((ah << 4) | al);
}

// Bits into bytes, high bit first, a 0 after every 0xFF byte, the last byte filled with ones.
class Bits
{
public:
    void put(unsigned value, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            m_byte = (m_byte << 1) | ((value >> i) & 1u);
            if (++m_count == 8)
                flush();
        }
    }
    QByteArray finish()
    {
        while (m_count != 0)
            put(1, 1);
        return m_out;
    }

private:
    void flush()
    {
        m_out += char(m_byte & 0xFF);
        if ((m_byte & 0xFF) == 0xFF)
            m_out += '\0';
        m_byte = 0;
        m_count = 0;
    }
    QByteArray m_out;
    unsigned m_byte = 0;
    int m_count = 0;
};

// End-of-band runs that together cover blocks blocks.
QByteArray endOfBandRuns(int blocks)
{
    Bits bits;
    while (blocks > 0) {
        const int run = qMin(blocks, 32767);
        int r = 0;
        while ((2 << r) <= run)
            ++r;
        bits.put(unsigned(r), 4);
        bits.put(unsigned(run - (1 << r)), r);
        blocks -= run;
    }
    return bits.finish();
}
} // namespace

QByteArray EmptyScansJpeg(int width, int height, int scans)
{
    QByteArray out = progressiveHead(width, height);
    scanHeader(out, 0, 0, 0, 0);
    for (int i = 1; i < scans; ++i)
        scanHeader(out, 1, 63, 0, 0);
    out += QByteArray("\xFF\xD9", 2);
    return out;
}

QByteArray ProgressiveGreyJpeg(int width, int height, bool everyScan, int *scans)
{
    const int blocks = ((width + 7) / 8) * ((height + 7) / 8);
    QByteArray out = progressiveHead(width, height);
    int count = 0;
    // DC: a zero difference (the one code, a single 0 bit) for every block.
    scanHeader(out, 0, 0, 0, 0);
    Bits dc;
    for (int b = 0; b < blocks; ++b)
        dc.put(0, 1);
    out += dc.finish();
    ++count;
    const QByteArray runs = endOfBandRuns(blocks);
    if (!everyScan) {
        scanHeader(out, 1, 63, 0, 0);
        out += runs;
        ++count;
    } else {
        // Every AC coefficient on its own, first at bit 13, then refined bit by bit.
        for (int bit = 13; bit >= 0; --bit) {
            for (int k = 1; k <= 63; ++k) {
                scanHeader(out, k, k, bit == 13 ? 0 : bit + 1, bit);
                out += runs;
                ++count;
            }
        }
    }
    out += QByteArray("\xFF\xD9", 2);
    if (scans)
        *scans = count;
    return out;
}
