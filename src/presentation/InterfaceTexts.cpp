// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "presentation/InterfaceTexts.h"

#include <QSet>

namespace {
using T = TextTarget;

// The rows of one window stand in the order the window looks them up; the language files and
// their completeness test follow this table.
const std::vector<InterfaceText> kTable = {
    // Main window: menu captions. The four help items carry no section in their keys.
    {"FrmMain", "FrmMain.MenFile", "File", T::Caption, "MenFile"},
    {"FrmMain", "FrmMain.MenNew", "New", T::Caption, "MenNew"},
    {"FrmMain", "FrmMain.MenOpen", "Open", T::Caption, "MenOpen"},
    {"FrmMain", "FrmMain.MenSave", "Save", T::Caption, "MenSave"},
    {"FrmMain", "FrmMain.MenSaveAs", "Save as...", T::Caption, "MenSaveAs"},
    {"FrmMain", "FrmMain.MenRecent", "Recent", T::Caption, "MenRecent"},
    {"FrmMain", "FrmMain.MenClear", "Clear", T::Caption, "MenClear"},
    {"FrmMain", "FrmMain.MenDeactivate", "Deactivate", T::Caption, "MenDeactivate"},
    {"FrmMain", "FrmMain.MenClose", "Close", T::Caption, "MenClose"},
    {"FrmMain", "FrmMain.MenCloseAll", "Close all", T::Caption, "MenCloseAll"},
    {"FrmMain", "FrmMain.MenExit", "Exit", T::Caption, "MenExit"},
    {"FrmMain", "FrmMain.MenEdit", "Edit", T::Caption, "MenEdit"},
    {"FrmMain", "FrmMain.MenPlay", "Play", T::Caption, "MenPlay"},
    {"FrmMain", "FrmMain.MenRecord", "Record", T::Caption, "MenRecord"},
    {"FrmMain", "FrmMain.MenStop", "Stop", T::Caption, "MenStop"},
    {"FrmMain", "FrmMain.MenPause", "Pause", T::Caption, "MenPause"},
    {"FrmMain", "FrmMain.MenRecordNext", "Record next", T::Caption, "MenRecordNext"},
    {"FrmMain", "FrmMain.MenView", "View", T::Caption, "MenView"},
    {"FrmMain", "FrmMain.MenStartPos", "Start position marker", T::Caption, "MenStartPos"},
    {"FrmMain", "FrmMain.MenEndPos", "End position marker", T::Caption, "MenEndPos"},
    {"FrmMain", "FrmMain.MenWindow", "Window", T::Caption, "MenWindow"},
    {"FrmMain", "FrmMain.MenTile", "Tile", T::Caption, "MenTile"},
    {"FrmMain", "FrmMain.MenCascade", "Cascade", T::Caption, "MenCascade"},
    {"FrmMain", "FrmMain.MenArrageIcons", "Arrange icons", T::Caption, "MenArrageIcons"},
    {"FrmMain", "FrmMain.MenNext", "Next", T::Caption, "MenNext"},
    {"FrmMain", "FrmMain.MenLast", "Last", T::Caption, "MenLast"},
    {"FrmMain", "FrmMain.MenOptions", "Options", T::Caption, "MenOptions"},
    {"FrmMain", "FrmMain.MenConverter", "Converter", T::Caption, "MenConverter"},
    {"FrmMain", "FrmMain.MenFilenamepool", "Filename-pool", T::Caption, "MenFilenamepool"},
    {"FrmMain", "FrmMain.MenPlaylist", "Playlist", T::Caption, "MenPlaylist"},
    {"FrmMain", "FrmMain.MenVolumeSettings", "Volume settings", T::Caption, "MenVolumeSettings"},
    {"FrmMain", "FrmMain.MenUsage", "Help", T::Caption, "MenUsage"},
    {"FrmMain", "MenInfo", "Info", T::Caption, "MenInfo"},
    {"FrmMain", "MenLicense", "License", T::Caption, "MenLicense"},
    {"FrmMain", "MenReadMe", "Changes", T::Caption, "MenReadMe"},
    {"FrmMain", "MenCheckUpdate", "Check for update", T::Caption, "MenCheckUpdate"},
    // Main window: tool buttons (their hints follow their captions afterwards).
    {"FrmMain", "FrmMain.BtnOpen", "Open", T::Caption, "BtnOpen"},
    {"FrmMain", "FrmMain.BtnSave", "Save", T::Caption, "BtnSave"},
    {"FrmMain", "FrmMain.BtnStop", "Stop", T::Caption, "BtnStop"},
    {"FrmMain", "FrmMain.BtnPlay", "Play", T::Caption, "BtnPlay"},
    {"FrmMain", "FrmMain.BtnPause", "Pause", T::Caption, "BtnPause"},
    {"FrmMain", "FrmMain.BtnRecord", "Record", T::Caption, "BtnRecord"},
    {"FrmMain", "FrmMain.BtnRecordNext", "Record next", T::Caption, "BtnRecordNext"},
    // Main window: kept texts.
    {"FrmMain", "FrmMain.m_aMImport", "Sound import of %s... WAV-convert...", T::Kept},
    {"FrmMain", "FrmMain.m_aMFailedToOpen", "Failed to open: ", T::Kept},
    {"FrmMain", "FrmMain.m_aMFilesToConvert",
     "There are still files that are converted to MP3. Close anyway?", T::Kept},
    {"FrmMain", "FrmMain.m_aUnnamed", "Unnamed", T::Kept},
    {"FrmMain", "FrmMain.m_aMFailedToConvert", "Failed to convert: ", T::Kept},
    {"FrmMain", "FrmMain.m_aMPlaybackFailed", "Playback failed.", T::Kept},
    {"FrmMain", "FrmMain.m_aMPauseFailed", "Pause failed.", T::Kept},
    {"FrmMain", "FrmMain.m_aMStopFailed", "Cannot stop playback or record.", T::Kept},
    {"FrmMain", "FrmMain.m_aMRecordFailed", "Recording failed.", T::Kept},
    {"FrmMain", "FrmMain.m_aMRecordNextFailed", "Record next failed.", T::Kept},
    {"FrmMain", "FrmMain.m_aMAudioFiles", "Audio files", T::Kept},
    {"FrmMain", "FrmMain.m_aMNo", "No", T::Kept},
    {"FrmMain", "FrmMain.m_aMYes", "Yes", T::Kept},
    {"FrmMain", "FrmMain.m_aMYesToAll", "Yes to all", T::Kept},
    {"FrmMain", "FrmMain.m_aMNoToAll", "No to all", T::Kept},
    {"FrmMain", "FrmMain.m_aMCancel", "Cancel", T::Kept},
    {"FrmMain", "FrmMain.m_aMDiscard", "Discard", T::Kept},
    {"FrmMain", "FrmMain.m_aMLeftRecording",
     "The recording %s was not saved when the program ended (length %s). Save it and open it? No keeps it for later.",
     T::Kept},
    {"FrmMain", "FrmMain.m_aMWarning", "Warning", T::Kept},
    {"FrmMain", "FrmMain.m_aMError", "Error", T::Kept},
    {"FrmMain", "FrmMain.m_aMInformation", "Information", T::Kept},
    {"FrmMain", "FrmMain.m_aMConfirmation", "Confirmation", T::Kept},
    // Main window: names of the shortcut keys in the menu captions.
    {"FrmMain", "FrmMain.m_aMenScShift", "Shift", T::Kept},
    {"FrmMain", "FrmMain.m_aMenScCtrl", "Ctrl", T::Kept},
    {"FrmMain", "FrmMain.m_aMenScAlt", "Alt", T::Kept},
    {"FrmMain", "FrmMain.m_aMenScDelete", "Del", T::Kept},
    {"FrmMain", "FrmMain.m_aMenScInsert", "Ins", T::Kept},
    {"FrmMain", "FrmMain.m_aMenScF", "F", T::Kept},

    // Audio document window.
    {"FrmChild", "FrmChild.LblCurrentPos", "Current position:", T::Caption, "LblCurrentPos"},
    {"FrmChild", "FrmChild.LblTotLength", "Length:", T::Caption, "LblTotLength"},
    {"FrmChild", "FrmChild.LblStart", "Start", T::Caption, "LblStart"},
    {"FrmChild", "FrmChild.LblEnd", "End", T::Caption, "LblEnd"},
    {"FrmChild", "FrmChild.BtnStartPos", "Select position", T::Hint, "BtnStartPos"},
    // The end-marker button shares the start-marker button's text.
    {"FrmChild", "FrmChild.BtnStartPos", "Select position", T::Hint, "BtnEndPos"},
    {"FrmChild", "FrmChild.m_aMSaveChanges", "Save changes to ", T::Kept},
    {"FrmChild", "FrmChild.m_aMExport", "Sound export of %s... Converting...", T::Kept},
    {"FrmChild", "FrmChild.m_aMSetStartMaker", "Select start marker [msec]", T::Kept},
    {"FrmChild", "FrmChild.m_aMSetEndMaker", "Select end marker [msec]", T::Kept},
    {"FrmChild", "FrmChild.m_aMDialog", "Input dialog", T::Kept},
    {"FrmChild", "FrmChild.m_aMPlaybackStopped", "Internal error. Playback stopped.", T::Kept},
    {"FrmChild", "FrmChild.m_aMFailedToClose", "Failed to close.", T::Kept},
    {"FrmChild", "FrmChild.m_aMFailedToSave", "Failed to save: ", T::Kept},

    // Options.
    {"FrmOpt", "FrmOpt.ChbMilliseconds", "View time in milliseconds", T::Caption, "ChbMilliseconds"},
    {"FrmOpt", "FrmOpt.LblProjectDir", "Project folder", T::Caption, "LblProjectDir"},
    {"FrmOpt", "FrmOpt.BtnSelect", "Select", T::Caption, "BtnSelect"},
    {"FrmOpt", "FrmOpt.LblSuffix", "Prefix for automatically created files", T::Caption, "LblSuffix"},
    {"FrmOpt", "FrmOpt.ChbAutoClose", "Close files automatically while using \"Record Next\"",
     T::Caption, "ChbAutoClose"},
    {"FrmOpt", "FrmOpt.ChbAutoMP3", "Create MP3s while using \"Record Next\"", T::Caption, "ChbAutoMP3"},
    {"FrmOpt", "FrmOpt.LblTheme", "Display theme", T::Caption, "LblTheme"},
    {"FrmOpt", "FrmOpt.LblSeconds", "seconds", T::Caption, "LblSeconds"},
    {"FrmOpt", "FrmOpt.ChbRecordLimit", "Limit recording to", T::Caption, "ChbRecordLimit"},
    {"FrmOpt", "FrmOpt.ChbAutoNext", "Record next file after limit", T::Caption, "ChbAutoNext"},
    {"FrmOpt", "FrmOpt.ChbPlaybackLoop", "Always loop playback", T::Caption, "ChbPlaybackLoop"},
    {"FrmOpt", "FrmOpt.ChkDeleteTempFiles", "Delete temporary files on close", T::Caption,
     "ChkDeleteTempFiles"},
    {"FrmOpt", "FrmOpt.ChbUseFilePool", "Use the filename pool", T::Caption, "ChbUseFilePool"},
    {"FrmOpt", "FrmOpt.LblYear", "Year", T::Caption, "LblYear"},
    {"FrmOpt", "FrmOpt.LblArtist", "Artist", T::Caption, "LblArtist"},
    {"FrmOpt", "FrmOpt.LblAlbum", "Album", T::Caption, "LblAlbum"},
    {"FrmOpt", "FrmOpt.Caption", "Options", T::WindowCaption},
    {"FrmOpt", "FrmOpt.m_aMDirWarning",
     "The project directory either does not exist or is empty. Do you want to change it?", T::Kept},
    {"FrmOpt", "FrmOpt.ChkLaunchConverter", "Launch converter on startup", T::Caption,
     "ChkLaunchConverter"},
    // Kept as well: the hint shows the custom background's path after it.
    {"FrmOpt", "FrmOpt.BtnCustBackground", "Custom background", T::Hint, "BtnCustBackground"},
    {"FrmOpt", "FrmOpt.BtnCustBackground", "Custom background", T::Kept},
    {"FrmOpt", "FrmOpt.BtnCustBackgroundReset", "Reset", T::Hint, "BtnCustBackgroundReset"},
    {"FrmOpt", "FrmOpt.BtnCustBackgroundReset", "Reset", T::Hint, "BtnFontReset"},
    {"FrmOpt", "FrmOpt.BtnOpenTempFiles", "Open folder", T::Hint, "BtnOpenTempFiles"},
    {"FrmOpt", "FrmOpt.BtnOpenTempFiles", "Open folder", T::Hint, "BtnOpenFolder"},
    {"FrmOpt", "FrmOpt.LblFont", "Font", T::Caption, "LblFont"},
    {"FrmOpt", "FrmOpt.BtnOK", "OK", T::Caption, "BtnOK"},

    // Converter.
    {"FrmConv", "FrmConv.Caption", "Audio converter", T::WindowCaption, "", -1, "Pellmore Wavorin - "},
    {"FrmConv", "FrmConv.BtnAdd", "Add", T::Caption, "BtnAdd"},
    {"FrmConv", "FrmConv.BtnRemove", "Remove", T::Caption, "BtnRemove"},
    {"FrmConv", "FrmConv.BtnRemoveAll", "Clear", T::Caption, "BtnRemoveAll"},
    {"FrmConv", "FrmConv.LblFiles", "Files", T::Caption, "LblFiles"},
    {"FrmConv", "FrmConv.BtnTarget", "Browse", T::Caption, "BtnTarget"},
    {"FrmConv", "FrmConv.ChbDeleteSource", "Delete sources", T::Caption, "ChbDeleteSource"},
    {"FrmConv", "FrmConv.LblID3Tags", "ID3 Tags (MP3/OGG only)", T::Caption, "LblID3Tags"},
    {"FrmConv", "FrmConv.LblTargetFormat", "Target format", T::Caption, "LblTargetFormat"},
    {"FrmConv", "FrmConv.ChbConverter", "Show converter", T::Caption, "ChbConverter"},
    {"FrmConv", "FrmConv.LblFileName", "Filename:", T::Caption, "LblFileName"},
    {"FrmConv", "FrmConv.LisFiles0", "Origin name", T::ColumnTitle, "LisFiles", 0},
    {"FrmConv", "FrmConv.LisFiles1", "Target name", T::ColumnTitle, "LisFiles", 1},
    {"FrmConv", "FrmConv.ChbFilePool", "Use filename pool", T::Caption, "ChbFilePool"},
    {"FrmConv", "FrmConv.BtnFilenamePool", "Show filename pool", T::Caption, "BtnFilenamePool"},
    {"FrmConv", "FrmConv.LblYear", "Year", T::Caption, "LblYear"},
    {"FrmConv", "FrmConv.LblArtist", "Artist", T::Caption, "LblArtist"},
    {"FrmConv", "FrmConv.LblAlbum", "Album", T::Caption, "LblAlbum"},
    {"FrmConv", "FrmConv.m_aMIvalidDir", "Target folder does not exist!", T::Kept},
    {"FrmConv", "FrmConv.LblTargetDir", "Target folder:", T::Caption, "LblTargetDir"},
    {"FrmConv", "FrmConv.LblDigits", "Digits", T::Caption, "LblDigits"},
    {"FrmConv", "FrmConv.LblReplace", "(%c = counter, %f = folder, %n = filename)", T::Caption,
     "LblReplace"},
    {"FrmConv", "FrmConv.BtnUp", "up", T::Caption, "BtnUp"},
    {"FrmConv", "FrmConv.BtnDown", "down", T::Caption, "BtnDown"},
    {"FrmConv", "FrmConv.ChkAutoClose", "Close after conversion", T::Caption, "ChkAutoClose"},
    {"FrmConv", "FrmConv.BtnOK", "OK", T::Caption, "BtnOK"},
    {"FrmConv", "FrmConv.BtnConvert", "Convert files", T::Caption, "BtnConvert"},
    {"FrmConv", "FrmConv.BtnExit", "Exit", T::Caption, "BtnExit"},
    {"FrmConv", "FrmConv.m_aMFileExists", "The file '%s' does already exist. Overwrite it?", T::Kept},
    {"FrmConv", "FrmConv.m_aMNoFiles", "No files selected!", T::Kept},
    {"FrmConv", "FrmConv.m_aMFailedToConvert", "Failed to convert %d files!", T::Kept},
    {"FrmConv", "FrmConv.BtnAddFolder", "Add folder", T::Caption, "BtnAddFolder"},
    {"FrmConv", "FrmConv.BtnPreview", "Preview", T::Caption, "BtnPreview"},
    {"FrmConv", "FrmConv.LblParallel", "Parallel conversions", T::Caption, "LblParallel"},
    {"FrmConv", "FrmConv.m_aMAllFiles", "All files", T::Kept},
    {"FrmConv", "FrmConv.m_aMStopRun", "A conversion is running. Stop it?", T::Kept},
    {"FrmConv", "FrmConv.m_aMMoreFailed", "... and %d more", T::Kept},

    // Filename pool.
    {"FrmFPool", "FrmFPool.Caption", "Filename pool", T::WindowCaption},
    {"FrmFPool", "FrmFPool.BtnOK", "OK", T::Caption, "BtnOK"},
    {"FrmFPool", "FrmFPool.BtnClear", "Clear", T::Caption, "BtnClear"},

    // Status window.
    {"FrmProg", "FrmProg.Caption", "Status", T::WindowCaption},
    {"FrmProg", "FrmProg.BtnStop", "Stop", T::Caption, "BtnStop"},
    {"FrmProg", "FrmProg.m_aMCount", "%d of %d", T::Kept},
    {"FrmProg", "FrmProg.m_aMTimeLeft", "Time left: %s", T::Kept},

    // Playlist.
    {"FrmPlay", "FrmPlay.Caption", "Playlist", T::WindowCaption},
    {"FrmPlay", "FrmPlay.BtnAdd", "Add", T::Caption, "BtnAdd"},
    {"FrmPlay", "FrmPlay.BtnRemove", "Remove", T::Caption, "BtnRemove"},
    {"FrmPlay", "FrmPlay.BtnClear", "Clear", T::Caption, "BtnClear"},
    {"FrmPlay", "FrmPlay.BtnPlay", "Play", T::Caption, "BtnPlay"},
    {"FrmPlay", "FrmPlay.BtnStop", "Stop", T::Caption, "BtnStop"},
    {"FrmPlay", "FrmPlay.LisPlayList0", "Filename", T::ColumnTitle, "LisPlayList", 0},
    {"FrmPlay", "FrmPlay.LisPlayList1", "Size", T::ColumnTitle, "LisPlayList", 1},
    {"FrmPlay", "FrmPlay.LisPlayList2", "Date", T::ColumnTitle, "LisPlayList", 2},
    {"FrmPlay", "FrmPlay.m_aMStopFailed", "Stop failed.", T::Kept},
    {"FrmPlay", "FrmPlay.m_aMPlaybackFailed", "Playback failed.", T::Kept},

    // Text input: its caption and prompt come from the caller.
    {"FrmInput", "FrmInput.BtnOK", "OK", T::Caption, "BtnOK"},
    {"FrmInput", "FrmInput.BtnCancel", "Cancel", T::Caption, "BtnCancel"},
};
}

// The table itself is returned by reference, not a copy. The rows of one window keep its lookup
// order, and some keys occur in more than one row: for example, "FrmChild.BtnStartPos" serves the
// hints of both BtnStartPos and BtnEndPos, and "FrmOpt.BtnCustBackground" is both a hint and a
// kept text. Column titles carry their column, such as "FrmPlay.LisPlayList0" for column 0.
const std::vector<InterfaceText> &InterfaceTextTable()
{
    return kTable;
}

// Each key appears once, in the order of its first row. Because "FrmChild.BtnStartPos",
// "FrmOpt.BtnCustBackground", "FrmOpt.BtnCustBackgroundReset" and "FrmOpt.BtnOpenTempFiles" each
// occur twice, the list is four entries shorter than the table. Keys that differ only in their
// window part, such as "FrmMain.m_aMPlaybackFailed" and "FrmPlay.m_aMPlaybackFailed", stay
// separate.
std::vector<QString> InterfaceTextKeys()
{
    std::vector<QString> keys;
    // The set answers whether a key was seen, while the vector keeps the order; a set alone would
    // lose the table's order.
    QSet<QString> seen;
    for (const InterfaceText &row : kTable) {
        // The keys in the table are plain ASCII, so reading them as Latin-1 gives the same text.
        const QString key = QLatin1String(row.key);
        // A repeated key is skipped, so its later rows add nothing to the list.
        if (!seen.contains(key)) {
            seen.insert(key);
            keys.push_back(key);
        }
    }
    // Returned by value, so callers may change their copy without touching the table.
    return keys;
}

// The search is a linear scan, and the first row with the key wins. Every repeated key in the
// table has the same English text in each of its rows, so which row matches makes no difference.
QString EnglishText(const QString &key)
{
    for (const InterfaceText &row : kTable) {
        // The comparison is exact and case-sensitive. The help items are keyed without a window
        // part: "MenInfo" finds "Info", while "FrmMain.MenInfo" finds nothing.
        if (key == QLatin1String(row.key))
            return QString::fromUtf8(row.english);
    }
    // A key with no row gives a null QString, so a caller cannot tell it apart from a missing
    // text. Placeholders such as %s and %d are returned as they stand, for the caller to fill.
    return QString();
}
