// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// Start-up with hostile settings, path, installation and picture files: time from starting
// the executable to the first paint of its main window with the first document, and the peak memory
// (resident set) once the window has painted itself. Runs the real program on the offscreen
// platform, five times a case.
#include "PictureFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Every settings file a case writes is wrapped in this head and tail, with CRLF line ends.
const QByteArray kHead = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<InitFile>\r\n";
const QByteArray kTail = "</InitFile>\r\n";

struct Setup
{
    QString program; // a program folder of its own, so "SavePath.ini" can be put in it
    QString user;    // XDG_DATA_HOME
    QString common;  // WAVORIN_COMMON_DATA_DIR
    // Plain concatenation, so user must end in a slash, as the paths built in main do.
    QString storage() const { return user + "Pellmore/Wavorin/"; }
    QString settings() const { return storage() + "Wavorin.ini"; }
};

// Creates the parent folders first; if the file cannot be opened, nothing is written and nothing
// is reported.
void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// Overwrites the whole settings file, so a case that calls this more than once keeps only the last
// entries.
void settings(const Setup &s, const QByteArray &entries)
{
    write(s.settings(), kHead + entries + kTail);
}

// Puts the same text into each of the four window placement keys. For example, "1;2;3;4" gives
// four lines of the form <WindowPos>1;2;3;4</WindowPos>.
QByteArray allPlacements(const QByteArray &text)
{
    QByteArray entries;
    for (const char *key : {"WindowPos", "WindowPos_Conv", "WindowPos_FilePool", "WindowPos_PlayList"})
        entries += "  <" + QByteArray(key) + ">" + text + "</" + key + ">\r\n";
    return entries;
}

// The picture goes in the user folder, and the settings file holds only the entry naming its path.
void background(const Setup &s, const QByteArray &jpeg)
{
    const QString picture = s.user + "background.jpg";
    write(picture, jpeg);
    settings(s, "  <CustBackgroundImage>" + QFile::encodeName(picture) + "</CustBackgroundImage>\r\n");
}

// Reads VmHWM, the resident set's high-water mark in kilobytes, of another running process;
// returns -1 if its status file cannot be read or has no such line.
qint64 peakKilobytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Removes a folder with everything in it, names that are not UTF-8 included, which the
// toolkit's own removal passes over.
void removeTree(const QString &folder)
{
    ::nftw(QFile::encodeName(folder).constData(),
           [](const char *path, const struct stat *, int, struct FTW *) { return ::remove(path); }, 16,
           FTW_DEPTH | FTW_PHYS);
}

struct Case
{
    const char *name;
    // Runs after the program folder is filled and before the program starts, so it can put files
    // both in the program folder and in the user and common folders.
    std::function<void(const Setup &)> prepare;
    // When set, HOME and XDG_DATA_HOME are removed from the program's environment instead of
    // pointing XDG_DATA_HOME at the case's user folder.
    bool withoutHome = false;
};
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString built = QStringLiteral(WAVORIN_PROGRAM_DIR);
    const int runs = 5;
    int manyScans = 0;
    const std::vector<Case> cases = {
        {"no settings file", [](const Setup &) {}},
        {"WindowPos 100000;100000;100000;100000", [](const Setup &s) { settings(s, allPlacements("100000;100000;100000;100000")); }},
        {"WindowPos 2147483647 (four times)", [](const Setup &s) { settings(s, allPlacements("2147483647;2147483647;2147483647;2147483647")); }},
        {"font height -2147483648", [](const Setup &s) { settings(s, "  <UseFontHeight>1</UseFontHeight>\r\n  <FontDefHeight>-2147483648</FontDefHeight>\r\n"); }},
        {"font height -3000", [](const Setup &s) { settings(s, "  <UseFontHeight>1</UseFontHeight>\r\n  <FontDefHeight>-3000</FontDefHeight>\r\n"); }},
        {"Latin-1 project folder", [](const Setup &s) { settings(s, "  <ProjectDir>" + QFile::encodeName(s.user) + "M\xFCller/</ProjectDir>\r\n"); }},
        {"values holding other entries", [](const Setup &s) {
             // Values whose text is itself other settings entries, nested inside an entry.
             settings(s, "  <ID3Artist>A<CustBackgroundImage>b.jpg</CustBackgroundImage></ID3Artist>\r\n"
                         "  <Recent0>/m/<Recent1>x.wav</Recent1>.wav</Recent0>\r\n"); }},
        {"settings file a symbolic link", [](const Setup &s) {
             // The link points at a valid, empty settings file elsewhere in the user folder.
             write(s.user + "elsewhere.ini", kHead + kTail);
             QDir().mkpath(s.storage());
             QFile::link(s.user + "elsewhere.ini", s.settings()); }},
        {"settings file a named pipe", [](const Setup &s) {
             // A plain open of a named pipe for reading waits until some writer opens it, and no
             // writer is ever started here.
             QDir().mkpath(s.storage());
             ::mkfifo(QFile::encodeName(s.settings()).constData(), 0644); }},
        {"settings file a folder", [](const Setup &s) { QDir().mkpath(s.settings()); }},
        {"SavePath.ini a named pipe", [](const Setup &s) {
             ::mkfifo(QFile::encodeName(s.program + "SavePath.ini").constData(), 0644); }},
        {"Installation.ini a named pipe", [](const Setup &s) {
             QDir().mkpath(s.common + "Pellmore/Wavorin");
             ::mkfifo(QFile::encodeName(s.common + "Pellmore/Wavorin/Installation.ini").constData(), 0644); }},
        {"HOME unset", [](const Setup &) {}, true},
        {"background 8000 x 8000 JPEG", [](const Setup &s) { background(s, MakeJpeg(8000, 8000)); }},
        {"background 8000 x 8000 progressive", [](const Setup &s) { background(s, MakeJpeg(8000, 8000, JpegColours::Rgb, true)); }},
        {"background CMYK 4000 x 3000", [](const Setup &s) { background(s, MakeJpeg(4000, 3000, JpegColours::AdobeCmyk)); }},
        {"background 8192^2, 5000 empty scans", [](const Setup &s) { background(s, EmptyScansJpeg(8192, 8192, 5000)); }},
        {"background 4096 x 2048, 883 scans", [&manyScans](const Setup &s) { background(s, ProgressiveGreyJpeg(4096, 2048, true, &manyScans)); }},
    };

    std::printf("%-40s %10s %10s %10s\n", "case", "median ms", "max ms", "peak MB");
    bool allGood = true;
    for (const Case &c : cases) {
        std::vector<double> times;
        qint64 peak = 0;
        for (int run = 0; run < runs; ++run) {
            QTemporaryDir temp;
            // A fresh set of folders for every run, so no run sees files that an earlier run or
            // case left behind.
            Setup s{temp.path() + "/program/", temp.path() + "/user/", temp.path() + "/common/"};
            // The program folder: links to the built one, the executable itself copied (its
            // folder is the program folder).
            QDirIterator it(built, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
            QDir().mkpath(s.program);
            while (it.hasNext()) {
                const QString path = it.next();
                const QString name = it.fileName();
                // Only the executable is copied; everything else in the built folder is linked.
                if (name == QLatin1String("wavorin"))
                    QFile::copy(path, s.program + name);
                else
                    QFile::link(path, s.program + name);
            }
            c.prepare(s);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("QT_QPA_PLATFORM", "offscreen");
            env.insert("WAVORIN_COMMON_DATA_DIR", s.common);
            env.insert("WAVORIN_REPORT_SHOWN", "1");
            if (c.withoutHome) {
                env.remove("HOME");
                env.remove("XDG_DATA_HOME");
            } else {
                env.insert("XDG_DATA_HOME", s.user);
            }
            QProcess program;
            program.setProcessEnvironment(env);
            QElapsedTimer clock;
            clock.start();
            program.start(s.program + "wavorin", {});
            if (!program.waitForStarted(5000)) {
                std::fprintf(stderr, "cannot start the program\n");
                return 1;
            }
            QByteArray out;
            // Collects standard output until the line "painted" appears. waitForReadyRead returns
            // false after 60 s of silence or when the program ends, which leaves the loop without
            // that line.
            while (!out.contains("painted\n") && program.waitForReadyRead(60000))
                out += program.readAllStandardOutput();
            // The time is stored even when "painted" never came; it is replaced by -1 further
            // down.
            times.push_back(double(clock.nsecsElapsed()) / 1e6);
            // Let the document settle (its background, the timers) before memory is read.
            QThread::msleep(700);
            // The program is still running here, so its status file can still be read.
            peak = std::max(peak, peakKilobytes(program.processId()));
            program.terminate();
            program.waitForFinished(5000);
            // Removed here, before QTemporaryDir's own removal, so that names that are not UTF-8,
            // such as the Latin-1 project folder, go too.
            removeTree(temp.path());
            if (!out.contains("painted\n"))
                times.back() = -1;
        }
        // After sorting, any -1 from a failed run comes first. With five runs, the median is the
        // third value.
        std::sort(times.begin(), times.end());
        const double median = times[times.size() / 2];
        std::printf("%-40s %10.1f %10.1f %10.1f\n", c.name, median, times.back(), double(peak) / 1024.0);
        std::fflush(stdout);
        // peak is in kilobytes, so 100 * 1024 is 100 MB. A single failed run makes times.front()
        // negative and fails the goal.
        allGood = allGood && times.front() >= 0 && times.back() < 300 && peak < 100 * 1024;
    }
    std::printf("goal: every case under 300 ms and 100 MB: %s\n", allGood ? "met" : "NOT met");
    // The exit code is 0 whether or not the goal is met; only the printed line tells.
    return 0;
}
