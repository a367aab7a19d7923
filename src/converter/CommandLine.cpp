// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "converter/CommandLine.h"

#include "converter/BatchConversion.h"
#include "converter/FileConverter.h"
#include "converter/PlainText.h"
#include "converter/RunProgress.h"
#include "converter/TargetNaming.h"
#include "files/FileTools.h"
#include "storage/AppFolders.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {
// Runs the converter from the command line. parse reads the arguments into Options and stops at
// the first problem. RunConvertCommand then names every target with TargetNames, wraps the files
// in FileRows and drives a BatchConversion on the application's event loop until its finished()
// signal ends that loop. Progress redraws one line on standard error only when standard error is a
// terminal; it clears that line before each report on standard output and puts it back while a
// started file is still unreported. The exit status is 0, 1 or kUsageError.
constexpr int kUsageError = 2;

// Written as it stands to standard output for --help, and to standard error after the message of
// each usage error.
const char kUsage[] =
    "Usage: wavorin --convert [options] FILE...\n"
    "Converts audio files with the converter's tools, naming rules and tags.\n"
    "\n"
    "Options:\n"
    "  --format ITEM       target format, letter case ignored: <MP3-WAV> (default: MP3\n"
    "                      sources become WAV, all others MP3), <OGG-WAV>, WAV, MP3, OGG,\n"
    "                      AAC, AIF, ASF, AST, AU, FLAC, FLV, M4A, MP2, MP4, MPG, RA, SF,\n"
    "                      VOC, WMA, OPUS\n"
    "  --target-dir DIR    folder of the results (default: beside each source)\n"
    "  --pattern TEXT      result names: %c counter, %n source name, %f source folder\n"
    "  --digits N          counter width, 0 to 99 (default 2)\n"
    "  --artist TEXT       artist tag of MP3 and OGG results\n"
    "  --album TEXT        album tag\n"
    "  --year TEXT         year tag\n"
    "  --bitrate N         bitrate in kbit/s (default 192)\n"
    "  --delete-sources    delete each source once its result is complete\n"
    "  --overwrite MODE    existing results: never (default; the file counts as failed),\n"
    "                      all, or ask\n"
    "  --jobs N            conversions at once, 1 to 64 (default: one per processor core)\n"
    "  --help              show this text\n"
    "A FILE that begins with \"-\" follows \"--\".\n"
    "Each file gets one line on standard output, in the order given; a name holding a\n"
    "control character (such as a newline) is written in double quotes with C escapes.\n"
    "Exit status: 0 when every file converted, 1 when any failed, 2 for a usage error.\n";

// Flushes after every write, so the progress line on standard error and the reports on standard
// output appear in the order they were put.
void put(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

// The message comes first, after "wavorin: ", then a blank line and the usage text; the returned 2
// serves the caller directly as the exit status.
int usageError(const QString &message)
{
    put(stderr, QStringLiteral("wavorin: %1\n\n").arg(message));
    std::fputs(kUsage, stderr);
    return kUsageError;
}

// The defaults match the usage text; jobs starts at one conversion per processor core.
struct Options
{
    QString format = QStringLiteral("<MP3-WAV>");
    QString targetDir;
    QString pattern;
    int digits = 2;
    QString artist, album, year;
    int bitrate = 192;
    bool deleteSources = false;
    QString overwrite = QStringLiteral("never");
    int jobs = DefaultParallelConversions();
    QStringList files;
    bool help = false;
};

// Returns an empty text when the arguments are valid, otherwise what is wrong.
QString parse(const QStringList &arguments, Options &o)
{
    // Each of these takes its value either after "=" in the same argument or as the next argument.
    static const QStringList withValue = {"--format", "--target-dir", "--pattern", "--digits",
                                          "--artist", "--album", "--year", "--bitrate",
                                          "--overwrite", "--jobs"};
    bool optionsDone = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString arg = arguments.at(i);
        // Plain names, the lone "-" and every argument after "--" are files. For example, "--
        // -a.wav" makes "-a.wav" a file.
        if (optionsDone || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
            o.files << arg;
            continue;
        }
        // The "--" itself is neither a file nor an option.
        if (arg == QLatin1String("--")) {
            optionsDone = true;
            continue;
        }
        // Parsing goes on after --help, so "--help --foo" still ends in a usage error.
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            o.help = true;
            continue;
        }
        if (arg == QLatin1String("--delete-sources")) {
            o.deleteSources = true;
            continue;
        }
        QString name = arg;
        QString value;
        const qsizetype equals = arg.indexOf(QLatin1Char('='));
        // Only an "=" after the first character splits the argument: "--bitrate=320" gives the
        // name "--bitrate" and the value "320". "--pattern=" gives an empty value rather than
        // taking the next argument.
        if (equals > 0) {
            name = arg.left(equals);
            value = arg.mid(equals + 1);
        }
        // The message repeats the whole argument, including any value after "=".
        if (!withValue.contains(name))
            return QStringLiteral("unknown option %1").arg(arg);
        // The next argument is taken whatever it looks like, so "--artist -x" sets the artist to
        // "-x".
        if (equals <= 0) {
            if (i + 1 >= arguments.size())
                return QStringLiteral("%1 needs a value").arg(name);
            value = arguments.at(++i);
        }

        bool ok = true;
        if (name == QLatin1String("--format")) {
            // The stored format is the list's own item text at the index found, not the text as
            // typed.
            const int index = TargetFormatIndex(value);
            if (index < 0)
                return QStringLiteral("unknown format %1").arg(value);
            o.format = TargetFormatItems().at(index);
        } else if (name == QLatin1String("--target-dir")) {
            o.targetDir = value;
        } else if (name == QLatin1String("--pattern")) {
            o.pattern = value;
        } else if (name == QLatin1String("--digits")) {
            o.digits = value.toInt(&ok, 10);
            // The two-character limit caps the width at 99: "100" is refused and "07" gives 7.
            if (!ok || value.size() > 2 || o.digits < 0)
                return QStringLiteral("--digits needs a number from 0 to 99, not %1").arg(value);
        } else if (name == QLatin1String("--artist")) {
            o.artist = value;
        } else if (name == QLatin1String("--album")) {
            o.album = value;
        } else if (name == QLatin1String("--year")) {
            o.year = value;
        } else if (name == QLatin1String("--bitrate")) {
            o.bitrate = value.toInt(&ok, 10);
            // No upper bound is checked here; any positive number is passed on to the batch.
            if (!ok || o.bitrate <= 0)
                return QStringLiteral("--bitrate needs a positive number, not %1").arg(value);
        } else if (name == QLatin1String("--jobs")) {
            o.jobs = value.toInt(&ok, 10);
            // Bounded by kMaxParallelConversions, the same limit the window uses.
            if (!ok || o.jobs < 1 || o.jobs > kMaxParallelConversions)
                return QStringLiteral("--jobs needs a number from 1 to %1, not %2")
                    .arg(kMaxParallelConversions)
                    .arg(value);
        } else if (name == QLatin1String("--overwrite")) {
            // Lowered before the check, so "ASK" is accepted and is later compared as "ask".
            o.overwrite = value.toLower();
            if (o.overwrite != QLatin1String("ask") && o.overwrite != QLatin1String("all")
                && o.overwrite != QLatin1String("never"))
                return QStringLiteral("--overwrite takes ask, all or never, not %1").arg(value);
        }
    }
    // A lone --help needs no files; every other run needs at least one.
    if (!o.help && o.files.isEmpty())
        return QStringLiteral("no files to convert");
    return QString();
}

// The overwrite question on the terminal; without an answer the file is kept.
OverwriteAnswer askOnTerminal(const QString &target)
{
    // An answer it does not know asks the question again. A line longer than the buffer is read in
    // pieces, and each piece is judged as an answer of its own.
    for (;;) {
        put(stderr, QStringLiteral("The file '%1' does already exist. Overwrite it? "
                                   "[y]es, [n]o, yes to [a]ll, n[o] to all, [c]ancel: ")
                        .arg(QuotedIfNeeded(target)));
        char line[64];
        // End of input or a read error counts as No, so the existing file is kept.
        if (!std::fgets(line, sizeof line, stdin))
            return OverwriteAnswer::No;
        // trimmed() drops the newline that fgets keeps.
        const QString answer = QString::fromLocal8Bit(line).trimmed().toLower();
        if (answer == QLatin1String("y") || answer == QLatin1String("yes"))
            return OverwriteAnswer::Yes;
        if (answer == QLatin1String("n") || answer == QLatin1String("no"))
            return OverwriteAnswer::No;
        if (answer == QLatin1String("a") || answer == QLatin1String("all"))
            return OverwriteAnswer::YesToAll;
        // "o" is taken for no to all because "n" and "no" already mean No.
        if (answer == QLatin1String("o") || answer == QLatin1String("none"))
            return OverwriteAnswer::NoToAll;
        if (answer == QLatin1String("c") || answer == QLatin1String("cancel"))
            return OverwriteAnswer::Cancel;
    }
}

// The rows of a command-line batch. remove erases the row, so later rows move down by one, which
// is the order BatchConversion::rowOf counts on. markFailed keeps the base's empty body, so a
// failed row simply stays.
class FileRows : public BatchRows
{
public:
    struct Row { QString source, name; };
    explicit FileRows(std::vector<Row> rows) : m_rows(std::move(rows)) {}
    int count() const override { return int(m_rows.size()); }
    QString source(int row) const override { return m_rows.at(size_t(row)).source; }
    QString resultName(int row) const override { return m_rows.at(size_t(row)).name; }
    void remove(int row) override { m_rows.erase(m_rows.begin() + row); }

private:
    std::vector<Row> m_rows;
};

// One line on the terminal that shows how far the run has come, which file began last, the
// time so far and the time left.
class Progress
{
public:
    // Drawing is on only when standard error is a terminal, so redirected output never receives
    // the carriage returns and erase sequences.
    Progress() : m_on(::isatty(STDERR_FILENO) == 1) {}
    void file(const QString &text)
    {
        m_text = text;
        redraw();
    }
    void update(const RunProgress &progress)
    {
        m_progress = progress;
        redraw();
    }
    void clear()
    {
        // "\r\033[K" moves to the start of the line and erases it.
        if (m_on && m_shown)
            std::fputs("\r\033[K", stderr);
        m_shown = false;
    }
    /// Puts the line back after a report of an earlier file.
    void restore() { redraw(); }
    /// The line as the terminal shows it.
    static QString Line(const RunProgress &p, const QString &file)
    {
        // The percentage counts finished files in integer steps: 3 finished of 8 gives 37. The
        // first figure counts the files started.
        const int done = p.total > 0 ? p.finished * 100 / p.total : 0;
        QString line = QStringLiteral("[%1 of %2, %3%] %4").arg(p.started).arg(p.total).arg(done).arg(ClockText(p.elapsedMs));
        // The time left is added only when remainingMs is not negative.
        if (p.remainingMs >= 0)
            line += QStringLiteral(", %1 left").arg(ClockText(p.remainingMs));
        return line + QStringLiteral("  ") + file;
    }

private:
    void redraw()
    {
        // Nothing is drawn before the first file starts, because m_text is empty until then.
        if (!m_on || m_text.isEmpty())
            return;
        put(stderr, QStringLiteral("\r\033[K") + Line(m_progress, m_text));
        m_shown = true;
    }
    bool m_on;
    bool m_shown = false;
    QString m_text;
    RunProgress m_progress;
};
} // namespace

bool IsConvertCommand(int argc, char **argv)
{
    // Only the first argument is checked, so "--convert" must come before any other argument.
    return argc > 1 && std::strcmp(argv[1], "--convert") == 0;
}

int RunConvertCommand(const QStringList &arguments, const QString &programFolder)
{
    Options o;
    const QString problem = parse(arguments, o);
    if (!problem.isEmpty())
        return usageError(problem);
    if (o.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // A missing target folder is caught here as a usage error with status 2, before any converter
    // is built.
    if (!o.targetDir.isEmpty() && !FolderExists(o.targetDir))
        return usageError(QStringLiteral("target folder does not exist: %1").arg(o.targetDir));

    const AppFolders folders = ResolveAppFolders(WithTrailingSlash(programFolder));
    // The temporary folder is created before the converter is given its path.
    CreateFolder(folders.tempFolder());
    FileConverter converter(folders.binFolder(), folders.tempFolder());
    // With "never", no question is set and the converter keeps its own handling of existing
    // results.
    if (o.overwrite == QLatin1String("all"))
        converter.setOverwriteQuestion([](const QString &) { return OverwriteAnswer::YesToAll; });
    else if (o.overwrite == QLatin1String("ask"))
        converter.setOverwriteQuestion(askOnTerminal);

    TargetNamingInput naming;
    naming.pattern = o.pattern;
    naming.digits = o.digits;
    naming.formatItem = o.format;
    // names.at(i) below relies on TargetNames returning one name per file, in the order given.
    const QStringList names = TargetNames(o.files, naming, nullptr);
    std::vector<FileRows::Row> list;
    for (qsizetype i = 0; i < o.files.size(); ++i)
        list.push_back({o.files.at(i), names.at(i)});
    FileRows rows(std::move(list));

    BatchSettings settings;
    settings.targetFolder = o.targetDir;
    // The list's names decide the result names only when a pattern was given; otherwise TargetFor
    // takes the source's name and only the extension of the list's name.
    settings.patternSet = !o.pattern.isEmpty();
    settings.artist = o.artist;
    settings.year = o.year;
    settings.album = o.album;
    settings.bitrate = o.bitrate;
    settings.deleteSources = o.deleteSources;
    settings.parallel = o.jobs;

    BatchConversion batch(converter);
    Progress progress;
    // shown holds the position of the last file started, and reported the number of files reported
    // so far.
    int shown = 0;
    int reported = 0;
    // Names are written as they are unless a control character in one would break its line
    // or speak to the terminal.
    QObject::connect(&batch, &BatchConversion::fileStarted,
                     [&](const QString &source, const QString &target, int position) {
                         shown = position;
                         progress.file(QStringLiteral("%1 -> %2").arg(QuotedIfNeeded(source),
                                                                      QuotedIfNeeded(target)));
                     });
    QObject::connect(&batch, &BatchConversion::progressChanged, [&](const RunProgress &p) { progress.update(p); });
    QObject::connect(&batch, &BatchConversion::fileFinished,
                     [&](const QString &source, const QString &target, const ConvertResult &result) {
                         progress.clear();
                         if (result.ok())
                             put(stdout, QStringLiteral("OK %1 -> %2\n").arg(QuotedIfNeeded(source),
                                                                              QuotedIfNeeded(target)));
                         else
                             put(stdout, QStringLiteral("FAILED %1: %2\n")
                                             .arg(QuotedIfNeeded(source), WithVisibleControls(result.reason)));
                         // The next file may be under way while this one was put in place.
                         if (++reported < shown)
                             progress.restore();
                     });

    // The batch runs on the application's event loop, which ends with it.
    BatchOutcome outcome;
    // finished() can come inside Start when the batch cannot begin; exec() is then skipped,
    // because the exit() called from the handler came before any loop was running.
    bool over = false;
    QObject::connect(&batch, &BatchConversion::finished, [&](const BatchOutcome &result) {
        outcome = result;
        over = true;
        QCoreApplication::exit(0);
    });
    // No name pool is passed, so every target comes from the names worked out above.
    batch.Start(rows, settings, nullptr);
    if (!over)
        QCoreApplication::exec();
    progress.clear();
    // Files a stop or Cancel kept from being tried count as failed too, so that every file is
    // named.
    for (const QString &source : std::as_const(outcome.notReached))
        put(stdout, QStringLiteral("FAILED %1: not converted, the run was cancelled\n").arg(QuotedIfNeeded(source)));
    // Files never reached are counted as failed together with the real failures, so any stop gives
    // status 1.
    const int failed = outcome.failures + int(outcome.notReached.size());
    put(stdout, QStringLiteral("%1 converted, %2 failed\n").arg(outcome.converted).arg(failed));
    return failed > 0 ? 1 : 0;
}
