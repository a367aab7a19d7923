// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QObject>

/// Creates a child whose object name is its control name, so that texts, tests and the
/// message dialog's translation find it by that name.
template <class T, class Parent>
T *Named(Parent *parent, const char *name)
{
    T *object = new T(parent);
    object->setObjectName(QLatin1String(name));
    return object;
}
