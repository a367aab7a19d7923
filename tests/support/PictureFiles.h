// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QByteArray>

/// Picture files for tests, made here: with libjpeg's encoder, or byte by byte where a file
/// has to be one no encoder writes.

enum class JpegColours { Rgb, Gray, AdobeCmyk };

/// A JPEG of width x height pixels, rows made one at a time (any size costs little memory):
/// the left half blue, the right half red (in grey: dark and light).
/// AdobeCmyk writes the inverted CMYK with an Adobe marker that image editors write.
QByteArray MakeJpeg(int width, int height, JpegColours colours = JpegColours::Rgb,
                    bool progressive = false);

/// A progressive grey JPEG of width x height whose scans all lack their data: a DC scan, then
/// scans - 1 AC scans of the whole band, each just its header (10 bytes a scan).
QByteArray EmptyScansJpeg(int width, int height, int scans);

/// A valid progressive grey JPEG of width x height, all one grey, whose AC scans are only a few
/// bytes each: the DC scan, then either one scan of the whole AC band or (everyScan) as many
/// scans as the format allows, every AC coefficient on its own, first at bit 13 and refined bit
/// by bit. Returns the file; scans is set to the number of scans in it.
QByteArray ProgressiveGreyJpeg(int width, int height, bool everyScan, int *scans = nullptr);
