#pragma once

#include "com/Unknown.h"

#include <QString>

// The PAVO controls need no separate registration step: when the registry the component layer
// reads does not know `classId`, or names a library that is gone, the libPAVO.so beside the
// program is registered there, as the install step would do. Returns `classId`, so a client can
// be built from the call. Nothing happens when no such library lies beside the program.
const com::Guid& RegisteredControl(const com::Guid& classId);

// What the user reads when a PAVO control cannot be made: what is missing and how to mend it.
// `purpose` says what cannot be done without it ("convert to this format").
QString MissingControlText(const QString& purpose);
