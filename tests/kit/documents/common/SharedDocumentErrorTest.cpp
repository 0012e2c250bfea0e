/*
 * Turns each kind of document error into the sentence shown to the user. The first test holds the
 * sentences against literal texts, and the second checks that a file error passes through the
 * conversion without loss, so that both error types describe it alike.
 */
#include "kit/documents/common/SharedDocumentError.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace shared_document_error_test {

using Kind = kit::SharedDocumentError::Kind;

// An error and its whole sentence, so that a change of wording or of quotation marks shows up too.
struct SentenceCase {
    kit::SharedDocumentError error;
    QString sentence;
};

// Each kind's sentence, as a view shows it; the path is the document's or its lock file's.
TEST(SharedDocumentError, EachKindSaysWhatFailedOnWhichFile)
{
    const QString document = u"/home/a/shared/todos.json"_s;
    const QString lock = u"/home/a/shared/.todos.lock"_s;
    // Where a code is given, the end of the sentence is normally the system's message for it, such
    // as ENOSPC for a full device. The busy lock is different: its code is EWOULDBLOCK, but the
    // sentence says what happened instead. A file that could not be moved aside has two sentences,
    // and code 0 selects the one about taken names.
    const SentenceCase cases[] = {
        {kit::SharedDocumentError::fromFile({kit::FileError::Operation::write, document, ENOSPC}),
         u"Could not write “/home/a/shared/todos.json”: No space left on device"_s},
        {kit::SharedDocumentError::fromFile({kit::FileError::Operation::read, document, EACCES}),
         u"Could not read “/home/a/shared/todos.json”: Permission denied"_s},
        {{.kind = Kind::lockNotOpened, .path = lock, .code = EISDIR},
         u"Could not open the lock file “/home/a/shared/.todos.lock”: Is a directory"_s},
        {{.kind = Kind::lockNotTaken, .path = lock, .code = ENOLCK},
         u"Could not lock “/home/a/shared/.todos.lock”: No locks available"_s},
        {{.kind = Kind::lockBusy, .path = lock, .code = EWOULDBLOCK},
         u"Another program kept the lock file “/home/a/shared/.todos.lock” locked"_s},
        {{.kind = Kind::damaged, .path = document}, u"The document “/home/a/shared/todos.json” is damaged"_s},
        {{.kind = Kind::changedWhileRead, .path = document},
         u"The document “/home/a/shared/todos.json” changed while it was read"_s},
        {{.kind = Kind::notMovedAside, .path = document, .code = EACCES},
         u"Could not move “/home/a/shared/todos.json” aside: Permission denied"_s},
        {{.kind = Kind::notMovedAside, .path = document},
         u"Could not move “/home/a/shared/todos.json” aside: every name for it is taken"_s},
        {{.kind = Kind::notFinite, .path = document},
         u"The document “/home/a/shared/todos.json” was not written: it holds a number that is not finite"_s},
    };
    for (const SentenceCase &c : cases)
        EXPECT_EQ(kit::describe(c.error), c.sentence);
}

TEST(SharedDocumentError, AFileErrorKeepsItsStepPathAndNumber)
{
    const kit::FileError file{kit::FileError::Operation::replace, u"/a/b.json"_s, EXDEV};
    const kit::SharedDocumentError error = kit::SharedDocumentError::fromFile(file);
    // All four members are compared, as the sentence alone would not show a lost code or step in
    // every case.
    EXPECT_EQ(error, (kit::SharedDocumentError{.kind = Kind::file,
                                               .path = u"/a/b.json"_s,
                                               .code = EXDEV,
                                               .operation = kit::FileError::Operation::replace}));
    // The sentence for a file error has to be the same whichever of the two types carries it.
    EXPECT_EQ(kit::describe(error), kit::describe(file));
}

} // namespace shared_document_error_test
