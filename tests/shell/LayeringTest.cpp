// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// The layers of the source tree, read from the includes: each subsystem uses its own code and
// the layers below it, windows reach the program through the application context, and no
// window includes another window to reach into its controls.
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <map>

namespace {

// The one list of allowed directions: a subsystem may use those of a lower rank; subsystems of
// one rank are siblings and never use each other.
const std::map<QString, int> kRank = {
    {"files", 0},      {"storage", 1},  {"presentation", 2}, {"audio", 3},
    {"converter", 3},  {"playlist", 3}, {"dialogs", 3},      {"shell", 4},
};

struct Place
{
    QString subsystem;
    bool ui = false;
};

// "audio/ui/TFrmAudio.h" -> audio, ui; empty subsystem for anything outside src/. The
// program's entry point puts the windows together and counts as window code.
Place placeOf(const QString &path)
{
    const QStringList parts = path.split('/');
    Place place;
    if (parts.size() >= 2 && kRank.count(parts[0])) {
        place.subsystem = parts[0];
        place.ui = (parts.size() >= 3 && parts[1] == "ui") || path == "shell/main.cpp";
    }
    return place;
}

bool isWindow(const QString &path)
{
    return QFileInfo(path).fileName().startsWith("TFrm");
}

// Every way a file under src/ breaks the layers, one line each.
QStringList Violations(const QString &sourceRoot)
{
    static const QRegularExpression include(R"re(^\s*#\s*include\s+"([^"]+)")re",
                                            QRegularExpression::MultilineOption);
    QStringList found;
    QDirIterator it(sourceRoot, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relative = QDir(sourceRoot).relativeFilePath(file);
        const Place from = placeOf(relative);
        if (from.subsystem.isEmpty())
            continue;
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = include.globalMatch(text); m.hasNext();) {
            const QString target = m.next().captured(1);
            const Place to = placeOf(target);
            if (to.subsystem.isEmpty())
                continue;
            const auto why = [&](const char *rule) {
                found << QString("%1 includes %2: %3").arg(relative, target, rule);
            };
            const int rankFrom = kRank.at(from.subsystem);
            const int rankTo = kRank.at(to.subsystem);
            if (to.ui && !from.ui)
                why("code without widgets uses a window");
            else if (from.subsystem != to.subsystem && rankTo >= rankFrom)
                why(rankTo == rankFrom ? "a sibling subsystem" : "a higher layer");
            else if (from.subsystem != "shell" && isWindow(relative) && isWindow(target)
                     && QFileInfo(target).completeBaseName() != QFileInfo(relative).completeBaseName())
                why("a window reaches into another window");
        }
    }
    return found;
}

} // namespace

// No file under src/ includes a higher layer, a sibling subsystem, or another window's header
// (the shell, which puts the windows together, excepted).
TEST(Layering, IncludesPointDownward)
{
    const QStringList violations = Violations(QStringLiteral(WAVORIN_SOURCE_DIR "src"));
    EXPECT_TRUE(violations.isEmpty()) << violations.join('\n').toStdString();
}

// The check itself sees each kind of fault.
TEST(Layering, CheckFindsEachFault)
{
    QTemporaryDir dir;
    const auto write = [&](const QString &path, const QByteArray &text) {
        QDir().mkpath(QFileInfo(dir.filePath(path)).path());
        QFile f(dir.filePath(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write("files/A.cpp", "#include \"storage/B.h\"\n");
    write("audio/C.cpp", "#include \"converter/D.h\"\n");
    write("converter/ui/TFrmConvert.cpp", "#include \"converter/ui/TFrmProgress.h\"\n");
    write("storage/E.cpp", "#include \"storage/ui/F.h\"\n");
    write("shell/ui/TFrmMain.cpp", "#include \"converter/ui/TFrmConvert.h\"\n#include <QDir>\n");
    write("presentation/G.cpp", "#include \"files/H.h\"\n");
    const QStringList v = Violations(dir.path());
    EXPECT_EQ(v.size(), 4) << v.join('\n').toStdString();
    EXPECT_TRUE(v.filter("files/A.cpp").value(0).endsWith("a higher layer"));
    EXPECT_TRUE(v.filter("audio/C.cpp").value(0).endsWith("a sibling subsystem"));
    EXPECT_TRUE(v.filter("TFrmConvert.cpp").value(0).endsWith("reaches into another window"));
    EXPECT_TRUE(v.filter("storage/E.cpp").value(0).endsWith("uses a window"));
}
