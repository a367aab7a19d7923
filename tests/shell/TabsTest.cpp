// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "shell/ui/TFrmMain.h"

#include "ModalAnswer.h"
#include "TestFolders.h"
#include "audio/ui/TFrmAudio.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {
/// A started program with three documents, A (the one start-up opens), B and C.
class Tabs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        main = std::make_unique<TFrmMain>(inst.programFolder(), QStringList());
        main->show();
        main->MenNewClick();
        main->MenNewClick();
        docs = main->documentWindows();
        ASSERT_EQ(docs.size(), 3);
    }

    void TearDown() override
    {
        if (main)
            main->close();
    }

    /// The documents in the order of their tabs.
    QList<TFrmAudio *> tabOrder() const
    {
        QList<TFrmAudio *> order;
        for (int i = 0; i < main->PgcWindows->count(); ++i)
            order << qobject_cast<TFrmAudio *>(main->PgcWindows->tabData(i).value<QObject *>());
        return order;
    }

    TFrmAudio *selected() const { return tabOrder().value(main->PgcWindows->currentIndex()); }

    QPoint tabCentre(int index) const { return main->PgcWindows->tabRect(index).center(); }

    TestInstallation inst;
    std::unique_ptr<TFrmMain> main;
    QList<TFrmAudio *> docs;
};

// Tabs stand in the order of opening, each named after its own file, and the last is selected.
TEST_F(Tabs, OrderOfOpening)
{
    EXPECT_EQ(tabOrder(), docs);
    EXPECT_EQ(selected(), docs[2]);
    EXPECT_EQ(main->activeDocument(), docs[2]);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(main->PgcWindows->tabText(i), docs[i]->windowTitle());
        EXPECT_TRUE(docs[i]->document().DocumentFile.endsWith("/" + docs[i]->windowTitle()));
    }
    // Created within one second, the three still name three different files.
    EXPECT_NE(docs[0]->document().DocumentFile, docs[1]->document().DocumentFile);
    EXPECT_NE(docs[1]->document().DocumentFile, docs[2]->document().DocumentFile);
    EXPECT_NE(docs[0]->document().DocumentFile, docs[2]->document().DocumentFile);
}

// Clicking a tab activates its window; "Next" and "Last" select the tab of the window that
// becomes active.
TEST_F(Tabs, TabAndWindowInStep)
{
    QTest::mouseClick(main->PgcWindows, Qt::LeftButton, {}, tabCentre(0));
    EXPECT_EQ(main->activeDocument(), docs[0]);
    EXPECT_EQ(selected(), docs[0]);
    main->MenNext->trigger();
    EXPECT_EQ(main->activeDocument(), docs[1]);
    EXPECT_EQ(selected(), docs[1]);
    main->MenLast->trigger();
    EXPECT_EQ(selected(), docs[0]);
    main->MdiArea->setActiveSubWindow(docs[2]);
    EXPECT_EQ(selected(), docs[2]);
}

// Dragging the first tab onto the third moves it there; a middle-button drag moves the
// selected tab; a drop beside the tabs changes nothing.
TEST_F(Tabs, DragReorders)
{
    QTest::mousePress(main->PgcWindows, Qt::LeftButton, {}, tabCentre(0));
    QTest::mouseRelease(main->PgcWindows, Qt::LeftButton, {}, tabCentre(2));
    EXPECT_EQ(tabOrder(), (QList<TFrmAudio *>{docs[1], docs[2], docs[0]}));
    EXPECT_EQ(selected(), docs[0]);
    EXPECT_EQ(main->activeDocument(), docs[0]);

    QTest::mousePress(main->PgcWindows, Qt::MiddleButton, {}, tabCentre(0));
    QTest::mouseRelease(main->PgcWindows, Qt::MiddleButton, {}, tabCentre(1));
    EXPECT_EQ(tabOrder(), (QList<TFrmAudio *>{docs[1], docs[0], docs[2]}));
    EXPECT_EQ(selected(), docs[0]);

    const QPoint beside(main->PgcWindows->width() - 2, tabCentre(0).y());
    QTest::mousePress(main->PgcWindows, Qt::LeftButton, {}, tabCentre(2));
    QTest::mouseRelease(main->PgcWindows, Qt::LeftButton, {}, beside);
    EXPECT_EQ(tabOrder(), (QList<TFrmAudio *>{docs[1], docs[0], docs[2]}));
    EXPECT_EQ(selected(), docs[2]);

    // A right button starts no drag.
    QTest::mousePress(main->PgcWindows, Qt::RightButton, {}, tabCentre(2));
    QTest::mouseRelease(main->PgcWindows, Qt::RightButton, {}, tabCentre(0));
    EXPECT_EQ(tabOrder(), (QList<TFrmAudio *>{docs[1], docs[0], docs[2]}));
}

// "Close" on the tab row's pop-up acts on the selected tab, not on the right-clicked one.
TEST_F(Tabs, PopCloseClosesSelected)
{
    QTest::mouseClick(main->PgcWindows, Qt::RightButton, {}, tabCentre(0));
    EXPECT_EQ(selected(), docs[2]);
    main->PopClose->trigger();
    ASSERT_TRUE(WaitFor([&] { return main->documentWindows().size() == 2; }));
    EXPECT_EQ(main->documentWindows(), (QList<TFrmAudio *>{docs[0], docs[1]}));
    EXPECT_EQ(main->PgcWindows->count(), 2);
    // Another window becomes active, and its tab is selected.
    ASSERT_NE(main->activeDocument(), nullptr);
    EXPECT_EQ(selected(), main->activeDocument());
}

// A new document opens maximized after a maximized one and normal after a normal one.
TEST_F(Tabs, NewWindowState)
{
    EXPECT_TRUE(docs[2]->isMaximized());
    docs[2]->showNormal();
    main->MenNewClick();
    TFrmAudio *normal = main->activeDocument();
    ASSERT_NE(normal, docs[2]);
    EXPECT_FALSE(normal->isMaximized());
    normal->showMaximized();
    main->MenNewClick();
    TFrmAudio *maximized = main->activeDocument();
    ASSERT_NE(maximized, normal);
    EXPECT_TRUE(maximized->isMaximized());
}

// A saved name shows on the tab without its folder; no name shows "Unnamed".
TEST_F(Tabs, CaptionFollowsSavedName)
{
    main->SetDocumentTabCaption("/music/takes/take1.wav", docs[1]);
    EXPECT_EQ(main->PgcWindows->tabText(1), QString("take1.wav"));
    main->SetDocumentTabCaption("", docs[1]);
    EXPECT_EQ(main->PgcWindows->tabText(1), QString("Unnamed"));
}

// The "Window" menu lists the open documents below its fixed items, the active one checked;
// choosing one activates it.
TEST_F(Tabs, WindowMenuList)
{
    emit main->MenWindow->aboutToShow();
    QList<QAction *> items;
    for (QAction *a : main->MenWindow->actions()) {
        if (!a->isSeparator() && a->objectName().isEmpty())
            items << a;
    }
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), "&1 " + docs[0]->windowTitle());
    EXPECT_TRUE(items[2]->isChecked());
    EXPECT_EQ(main->MenWindow->actions().indexOf(main->MenLast) + 2,
              main->MenWindow->actions().indexOf(items[0]));
    items[1]->trigger();
    EXPECT_EQ(main->activeDocument(), docs[1]);
    EXPECT_EQ(selected(), docs[1]);
}

// Closing every document empties the tab row.
TEST_F(Tabs, CloseAllEmptiesTabRow)
{
    main->MenCloseAllClick();
    ASSERT_TRUE(WaitFor([&] { return main->documentWindows().isEmpty(); }));
    EXPECT_EQ(main->PgcWindows->count(), 0);
}
} // namespace
