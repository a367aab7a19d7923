// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// Language and theme of the main window.
#include "shell/ui/TFrmMain.h"

#include "dialogs/ui/TFrmOptions.h"
#include "presentation/TimeText.h"

#include <QCheckBox>

QString TFrmMain::LookupText(const QString &key, const QString &defaultText)
{
    return m_languageStore.ReadString(key, defaultText);
}

void TFrmMain::LoadLanguage(const QString &name)
{
    Q_UNUSED(name);
    m_keptTexts.yes = LookupText(QStringLiteral("FrmMain.m_aMYes"), QStringLiteral("Yes"));
    m_keptTexts.no = LookupText(QStringLiteral("FrmMain.m_aMNo"), QStringLiteral("No"));
    m_keptTexts.yesToAll = LookupText(QStringLiteral("FrmMain.m_aMYesToAll"), QStringLiteral("Yes to all"));
    m_keptTexts.noToAll = LookupText(QStringLiteral("FrmMain.m_aMNoToAll"), QStringLiteral("No to all"));
    m_keptTexts.cancel = LookupText(QStringLiteral("FrmMain.m_aMCancel"), QStringLiteral("Cancel"));
    m_keptTexts.warning = LookupText(QStringLiteral("FrmMain.m_aMWarning"), QStringLiteral("Warning"));
    m_keptTexts.error = LookupText(QStringLiteral("FrmMain.m_aMError"), QStringLiteral("Error"));
    m_keptTexts.information = LookupText(QStringLiteral("FrmMain.m_aMInformation"), QStringLiteral("Information"));
    m_keptTexts.confirmation = LookupText(QStringLiteral("FrmMain.m_aMConfirmation"), QStringLiteral("Confirmation"));
}

void TFrmMain::ApplyTheme(const QString &themeName)
{
    Q_UNUSED(themeName);
}

QString TFrmMain::HelpLanguageLabel() const
{
    return QString();
}

QString TFrmMain::TimeLabelText(qint32 milliseconds) const
{
    return ::TimeLabelText(milliseconds, m_frmOptions->ChbMilliseconds->isChecked());
}
