// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "shell/ui/TFrmMain.h"

#include "ConverterTestSupport.h"
#include "ModalAnswer.h"
#include "TestFolders.h"
#include "converter/PendingConversions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <memory>

// Closing while an MP3 is still being encoded in the background asks first; Cancel keeps the
// program running; once the encoding is done and its WAV gone, closing asks nothing.
TEST(BackgroundEncodingShutdown, AsksWhileEncoding)
{
    TestInstallation inst;
    ToolFolder tools;
    tools.replace("lame", "lame-slow.sh");
    auto main = std::make_unique<TFrmMain>(inst.programFolder(), QStringList());
    main->show();
    ASSERT_TRUE(WaitFor([&] { return main->firstShowingDone(); }));

    QDir().mkpath(inst.root() + "rec");
    const QString wav = inst.root() + "rec/take.wav";
    ASSERT_TRUE(WriteToneWav(wav));
    const QString gate = inst.root() + "gate";
    qputenv("SLOW_LAME_GATE", QFile::encodeName(gate));
    ASSERT_TRUE(main->pendingConversions().StartMp3Encoding(tools.path() + "lame", wav, "", "", "", "192"));
    qunsetenv("SLOW_LAME_GATE");

    {
        ModalAnswer answer({"Cancel"});
        main->close();
        ASSERT_EQ(answer.seen().size(), 1);
        EXPECT_EQ(answer.seen()[0].text,
                  "There are still files that are converted to MP3. Close anyway?");
        EXPECT_TRUE(main->isVisible());
        EXPECT_TRUE(QFileInfo::exists(wav));
    }

    ASSERT_TRUE(WriteAll(gate, ""));
    ASSERT_TRUE(WaitFor([&] { return main->UpdatePendingConversions(); }, 20000));
    EXPECT_FALSE(QFileInfo::exists(wav));
    EXPECT_TRUE(ProbeFile(inst.root() + "rec/take.mp3").ok);
    ModalAnswer none({"OK"});
    main->close();
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(none.seen().isEmpty());
}
