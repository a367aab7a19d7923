// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include "audio/LeftRecordings.h"

class DocumentCommands;

/// Offers back the recordings that a program ended without saving, one question each, naming
/// the document and the recorded length: Yes repairs the side file, commits it to its
/// document file and opens that as a document; No keeps it for the next start; Discard
/// deletes it. A failure is shown with its reason and leaves the side file where it is.
void OfferLeftRecordings(DocumentCommands &commands, const QList<LeftRecording> &left);
