// libFuzzer target for the shared documents' readers: any file another program left in the
// shared folder must read as an envelope or fail, and the envelope's value must read as each
// kind of document or fail, and a document read must be written again, without a crash.
#include "FuzzInput.h"

#include "kit/documents/pins/ClipboardPins.h"
#include "kit/documents/colours/SharedColors.h"
#include "kit/documents/countdowns/SharedCountdowns.h"
#include "kit/documents/common/SharedDocuments.h"
#include "kit/documents/focus/SharedFocusDays.h"
#include "kit/documents/notes/SharedNotes.h"
#include "kit/documents/shelf/SharedShelf.h"
#include "kit/documents/timers/SharedStopwatches.h"
#include "kit/documents/timers/SharedTimers.h"
#include "kit/documents/todos/SharedToDos.h"
#include "kit/widgets/focus/FamilyCameraUse.h"
#include "kit/widgets/focus/SharedKeepAwake.h"

namespace {

template <typename T>
void readAs(const QJsonValue &value)
{
    const kit::json::Result<T> read = kit::json::Codec<T>::read(value);
    if (read)
        static_cast<void>(kit::SharedDocuments::encodeEnvelope(1, kit::json::Codec<T>::write(*read)));
}

} // namespace

PELLMAR_FUZZ_TARGET(shared_documents)
{
    const QString path = fuzz::place(QStringLiteral("shared/Document.json"), fuzz::bytes(data, size));
    const auto envelope = kit::SharedDocuments::readEnvelope(path);
    if (!envelope)
        return 0;
    const QJsonValue &value = envelope->value;
    readAs<kit::ClipboardPins>(value);
    readAs<kit::SharedColors>(value);
    readAs<kit::SharedCountdowns>(value);
    readAs<kit::SharedFocusDays>(value);
    readAs<kit::SharedNotes>(value);
    readAs<kit::SharedShelf>(value);
    readAs<kit::SharedStopwatches>(value);
    readAs<kit::SharedTimers>(value);
    readAs<kit::SharedToDos>(value);
    readAs<kit::FamilyCameraUse>(value);
    readAs<kit::SharedKeepAwake>(value);
    return 0;
}
