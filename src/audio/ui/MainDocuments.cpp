// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// The main window's document commands: they act on the active audio document.
#include "shell/ui/TFrmMain.h"

#include "audio/PendingConversions.h"
#include "audio/ui/TFrmAudio.h"
#include "converter/TypeLists.h"
#include "dialogs/ui/TFrmOptions.h"
#include "files/FileTools.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>

QString TFrmMain::AutomaticName(const QDateTime &now) const
{
    // Two News within a second would otherwise name one file for two recordings.
    const QList<TFrmAudio *> documents = documentWindows();
    return DocumentState::FreeName(
        DocumentState::AutomaticName(m_projectFolder, m_frmOptions->EdtSuffix->text(), now),
        [&documents](const QString &name) {
            if (QFileInfo::exists(name))
                return true;
            for (const TFrmAudio *d : documents) {
                if (d->DocumentFile == name)
                    return true;
            }
            return false;
        });
}

void TFrmMain::MenNewClick()
{
    const QString name = AutomaticName(QDateTime::currentDateTime());
    TFrmAudio *d = NewDocumentWindow(name);
    d->DocumentFile = name;
    d->WorkingFile = name;
    d->setWindowTitle(FileNameOf(name));
    if (m_frmOptions->ChbMilliseconds->isChecked()) {
        d->LblPos->setText(QStringLiteral("0"));
        d->LblPlayPos->setText(QStringLiteral("0"));
    }
}

void TFrmMain::MenOpenClick() {}
void TFrmMain::MenSaveClick() {}
void TFrmMain::MenSaveAsClick() {}

void TFrmMain::MenCloseClick()
{
    if (TFrmAudio *d = activeDocument())
        d->close();
}

void TFrmMain::MenCloseAllClick()
{
    const QList<TFrmAudio *> documents = documentWindows();
    for (auto it = documents.crbegin(); it != documents.crend(); ++it)
        (*it)->close();
}

void TFrmMain::MenPlayClick() {}
void TFrmMain::MenPauseClick() {}
void TFrmMain::MenStopClick() {}
void TFrmMain::MenRecordClick() {}
void TFrmMain::BtnRecordClick() {}
void TFrmMain::MenRecordNextClick() {}

void TFrmMain::MenStartPosClick()
{
    for (TFrmAudio *d : documentWindows())
        d->PnlStartPos->setVisible(MenStartPos->isChecked());
}

void TFrmMain::MenEndPosClick()
{
    for (TFrmAudio *d : documentWindows())
        d->PnlEndPos->setVisible(MenEndPos->isChecked());
}

void TFrmMain::MenRecentClick(QAction *item)
{
    Q_UNUSED(item);
}

bool TFrmMain::UpdatePendingConversions()
{
    return m_pendingConversions->UpdatePendingConversions();
}
