// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QDialog>
#include <QHash>
#include <QUrl>

class QLabel;
class QLineEdit;
class QPushButton;
class AppContext;

/// The about box: name, version, credits and addresses, in fixed texts that are not
/// translated. Double-clicking a credit or address field opens its target on the desktop.
class TFrmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmAbout(AppContext &context);

    QLabel *ImgIcon = nullptr;
    QLabel *LblApplicationName = nullptr;
    QLabel *LblVersion = nullptr;
    QLabel *LblComment = nullptr;
    QLabel *LblIncludes = nullptr;
    QLabel *LblArtwork = nullptr;
    QLabel *LblGreek = nullptr;
    QLabel *LblFrench = nullptr;
    QLabel *LblJapanese = nullptr;
    QLabel *LblRussian = nullptr;
    QLabel *LblTurkish = nullptr;
    QLineEdit *EdtMail = nullptr;
    QLineEdit *EdtWeb = nullptr;
    QLineEdit *EdtLame = nullptr;
    QLineEdit *EdtFfmpeg = nullptr;
    QLineEdit *EdtArtwork = nullptr;
    QLineEdit *EdtGreek = nullptr;
    QLineEdit *EdtFrench = nullptr;
    QLineEdit *EdtJapanese = nullptr;
    QLineEdit *EdtRussian = nullptr;
    QLineEdit *EdtTurkish = nullptr;
    QPushButton *BtnOK = nullptr;

    /// What double-clicking a field opens; an empty address for a field that has none.
    QUrl linkTarget(const QLineEdit *field) const { return m_targets.value(field); }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *makeLink(const char *name, const QString &text, const QUrl &target);
    QLabel *makeLabel(const char *name, const QString &text);

    AppContext &m_context;
    QHash<const QLineEdit *, QUrl> m_targets;
};
