#pragma once

#include "tests/app/drawn/DrawnFindings.h"

#include <QList>
#include <QString>

namespace drawntest {

// A fault the walk finds today and whose mend is under way elsewhere: its findings are told
// apart and reported as expected, so that every other finding fails the check. Each names
// what it is; once mended it is taken off the list.
struct KnownFault {
    Fault fault;
    // Regular expressions a finding's state and item must each match somewhere.
    QString state;
    QString item;
    // The mend it waits for.
    QString why;
};

const QList<KnownFault> &knownFaults();
// What the walk finds that is drawn so on purpose: told apart the same way, and kept.
const QList<KnownFault> &deliberate();

// The known fault or deliberate drawing `finding` is one of, or null.
const KnownFault *knownAs(const Finding &finding);

// Splits the findings into the expected and the rest, prints what was walked and the expected
// ones by their fault, and fails the running test with every unexpected one.
void report(const QList<Finding> &findings, int states, const QString &what);

} // namespace drawntest
