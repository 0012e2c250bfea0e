// Giving copies back to the user: texts kept as copies, and the pictures of image copies.
#include "core/capture/VaviEngine.h"

#include "core/capture/ImageThumbnail.h"
#include "core/capture/VaviDetector.h"
#include "core/capture/VaviPaster.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace vavi {

namespace {

// Calls the answer only while the caller that asked is still there.
template <typename Value>
std::function<void(Value)> guarded(QObject *context, std::function<void(Value)> answer)
{
    return [context = QPointer<QObject>(context), answer = std::move(answer)](Value value) {
        if (context && answer)
            answer(std::move(value));
    };
}

} // namespace

void VaviEngine::payloadOf(const VaviItem &given, VaviPayload::Form form, Answer<Payload> answer)
{
    // A window may hold a stale value; the history's current version is what is written.
    VaviItem current = item(given.id).value_or(given);
    imageBytes(current, [current, form, answer = std::move(answer)](Bytes bytes) {
        answer(Payload{.item = current, .payload = VaviPayload::make(current, bytes, form)});
    });
}

void VaviEngine::copy(const VaviItem &item, VaviPayload::Form form, QObject *context, Answer<bool> answer)
{
    payloadOf(item, form, [this, reply = guarded(context, std::move(answer))](const Payload &made) {
        if (made.payload.isEmpty()) {
            reply(false);
            return;
        }
        // The poll must not take the own write for a new copy. The paster knows the program's
        // source identifier; without one the copy goes out unsigned.
        m_lastCount = m_paster ? m_paster->copy(made.payload) : m_pasteboard->write(made.payload, std::nullopt);
        // A pinned copy moves too; one only the shared pins know moves nothing.
        m_model.moveToTop(made.item.id, now());
        publishAndSave();
        reply(true);
    });
}

void VaviEngine::paste(const VaviItem &item, std::optional<VaviPayload::Form> form,
                       const std::optional<VaviTargetApp> &target, QObject *context, Answer<PasteOutcome> answer)
{
    const VaviPayload::Form chosen =
        form.value_or(m_settings.pastesPlainByDefault ? VaviPayload::Form::plainText : VaviPayload::Form::asCopied);
    payloadOf(item, chosen, [this, target, reply = guarded(context, std::move(answer))](const Payload &made) {
        if (!m_paster) {
            reply(PasteOutcome::failed);
            return;
        }
        // The outcome comes once the chord has been tried, which the engine may not outlive.
        auto wentOut = [engine = QPointer<VaviEngine>(this), id = made.item.id, reply](PasteOutcome outcome) {
            if (!engine)
                return;
            if (outcome == PasteOutcome::failed) {
                reply(PasteOutcome::failed);
                return;
            }
            if (outcome == PasteOutcome::pasted) {
                engine->m_model.update(id, [&engine](VaviItem &stored) {
                    ++stored.timesPasted;
                    stored.lastPasted = engine->now();
                });
            }
            // A pinned copy keeps its place and its date.
            if (!engine->pinnedIDs().contains(id))
                engine->m_model.moveToTop(id, engine->now());
            engine->publishAndSave();
            reply(outcome);
        };
        m_lastCount = m_paster->paste(made.payload, target, std::move(wentOut));
    });
}

void VaviEngine::pasteText(const QString &text, const std::optional<VaviTargetApp> &target, QObject *context,
                           Answer<PasteOutcome> answer)
{
    if (!m_paster) {
        guarded(context, std::move(answer))(PasteOutcome::failed);
        return;
    }
    VaviPayload payload;
    payload.text = text;
    m_lastCount = m_paster->paste(payload, target, guarded(context, std::move(answer)));
}

std::optional<VaviItem> VaviEngine::addText(const QString &text, const std::optional<QString> &appID,
                                            const std::optional<QString> &appName)
{
    // While the history is still being read (or could not be), a copy kept now would go into
    // the placeholder and vanish when the real history arrives; answering none lets the window
    // say the text was not added.
    if (!ensureOpen(OpenWait::force))
        return std::nullopt;
    PasteboardSnapshot snapshot;
    snapshot.types = {u"public.utf8-plain-text"_s};
    snapshot.string = text;
    // Recognised like a copied text (an address becomes a link, a colour a colour), but never
    // marked sensitive: the user made this text in the program.
    std::optional<DetectedVavi> detected =
        VaviDetector::detect(snapshot, 0, std::nullopt, appID, appName, now(), m_clock->newID());
    if (!detected)
        return std::nullopt;
    keep(*detected);
    if (m_model.library.items.isEmpty())
        return std::nullopt;
    return m_model.library.items.constFirst();
}

void VaviEngine::readImage(const QUuid &id, Answer<Bytes> answer)
{
    if (!m_store) {
        answer(m_pinsBridge ? m_pinsBridge->pinImageData(id) : std::nullopt);
        return;
    }
    // The key and the file are read on the store's thread; a missing file, a key that cannot
    // be had or bytes that do not open all fall back to the shared pin's picture.
    m_store->imageData(id, this, [this, id, answer = std::move(answer)](VaviStoreFacade::Read read) {
        if (read && *read) {
            answer(std::move(**read));
            return;
        }
        answer(m_pinsBridge ? m_pinsBridge->pinImageData(id) : std::nullopt);
    });
}

void VaviEngine::imageBytes(const VaviItem &item, Answer<Bytes> answer)
{
    // Only an image copy has a picture to read; the others answer at once.
    if (item.kind != VaviKind::image) {
        answer(std::nullopt);
        return;
    }
    readImage(item.id, std::move(answer));
}

void VaviEngine::loadImageData(const QUuid &id, QObject *context, Answer<Bytes> answer)
{
    readImage(id, guarded(context, std::move(answer)));
}

void VaviEngine::thumbnail(const QUuid &id, QObject *context, Answer<Bytes> answer)
{
    Answer<Bytes> reply = guarded(context, std::move(answer));
    // Made from the pin's picture off the UI thread: decoding a large picture takes long.
    const auto fromPin = [this, id](Answer<Bytes> then) {
        Bytes picture = m_pinsBridge ? m_pinsBridge->pinImageData(id) : std::nullopt;
        if (!picture) {
            then(std::nullopt);
            return;
        }
        m_detectionQueue.async([picture = std::move(*picture), reply = std::move(then), self = this] {
            Bytes made;
            if (std::optional<ImageThumbnail::Facts> facts = ImageThumbnail::make(picture, ImageThumbnail::largestSide))
                made = std::move(facts->thumbnail);
            // The queue ends before the engine does, so the engine is still there to receive this.
            QMetaObject::invokeMethod(
                self, [reply, made = std::move(made)] { reply(made); }, Qt::QueuedConnection);
        });
    };
    if (!m_store) {
        fromPin(std::move(reply));
        return;
    }
    m_store->thumbnailData(id, this, [fromPin, reply = std::move(reply)](VaviStoreFacade::Read read) mutable {
        if (read && *read) {
            reply(std::move(**read));
            return;
        }
        fromPin(std::move(reply));
    });
}

} // namespace vavi
