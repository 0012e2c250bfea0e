// libFuzzer target for what every copy reads from another X client: the snapshot built from
// the targets an owner offers and their data (plain text as STRING or UTF-8, the URI list and
// GNOME's file list, the browsers' UTF-16 URL with its title, rich text, pictures), with the
// owner's answers cut at the reader's caps as the selection would cut them. The input's parts
// (split by a line "@@") are the offered targets, one a line, then each target's data in the
// same order; a target past the parts is refused. Any answer must give a snapshot or none,
// within the caps, without a crash or a hang.
#include "FuzzInput.h"

#include "platform/x11/clipboard/ClipboardSnapshotReader.h"

using namespace platform::ClipboardSnapshotReader;

PELLMAR_FUZZ_TARGET(clipboard_snapshot)
{
    constexpr qsizetype maxTargets = 16;
    const QList<QByteArray> input = fuzz::parts(fuzz::bytes(data, size), maxTargets + 1);
    QList<QByteArray> targets;
    for (const QByteArray &line : input[0].split('\n')) {
        if (!line.isEmpty() && targets.size() < maxTargets)
            targets.append(line);
    }
    const Fetch fetch = [&](const QByteArray &target, qsizetype maxBytes) -> std::optional<Fetched> {
        const qsizetype at = targets.indexOf(target);
        fuzz::require(at >= 0); // only what was offered is asked for
        const QByteArray &answer = input[at + 1];
        if (answer == "refused")
            return std::nullopt;
        return Fetched{answer.first(std::min(answer.size(), maxBytes)), answer.size() <= maxBytes};
    };
    // A small cap for pictures, so that the cut picture is met too.
    const auto snapshot = read(targets, fetch, 4096);
    if (snapshot) {
        fuzz::require(!snapshot->types.isEmpty());
        fuzz::require(!snapshot->string || snapshot->string->size() <= 3 * maxTextBytes());
        fuzz::require(!snapshot->image || snapshot->image->data.size() <= 4096);
        for (const QUrl &url : snapshot->fileURLs)
            fuzz::require(url.isLocalFile());
    }
    for (const QByteArray &part : input.sliced(1, 2)) {
        static_cast<void>(uriList(part));
        static_cast<void>(mozURL(part));
    }
    return 0;
}
