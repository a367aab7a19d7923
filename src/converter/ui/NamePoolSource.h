// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

class NamePool;

/// The filename pool as the converter window uses it: the names a batch takes, and the pool
/// window for the user to edit them. The pool window implements it and the shell hands it to
/// the converter window. Lives in the user-interface thread.
class NamePoolSource
{
public:
    virtual ~NamePoolSource() = default;

    virtual NamePool *namePool() = 0;
    /// Lets the user edit the pool in its window, shown modally; false when it was closed
    /// without OK.
    virtual bool EditPool() = 0;
};
