#include "core/capture/engine/PasteService.h"

#include "core/capture/ImageThumbnail.h"
#include "core/capture/VaviPasteboard.h"
#include "core/capture/VaviPaster.h"
#include "core/capture/VaviPinsSource.h"
#include "core/capture/VaviStoreFacade.h"
#include "core/records/VaviHistory.h"
#include "core/records/settings/VaviSettings.h"
#include "kit/foundation/Clock.h"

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

PasteService::PasteService(Seams seams, Hooks hooks, VaviHistory &model, const VaviSettings &settings, QObject *parent)
    : QObject(parent),
      m_pasteboard(std::move(seams.pasteboard)),
      m_paster(std::move(seams.paster)),
      m_store(seams.store),
      m_pins(std::move(seams.pins)),
      m_clock(std::move(seams.clock)),
      m_hooks(std::move(hooks)),
      m_model(model),
      m_settings(settings),
      m_pictureQueue(u"app.orlanthe.vavi.picture"_s, kit::Worker::finish)
{
    Q_ASSERT(m_pasteboard && m_clock);
}

PasteService::~PasteService() = default;

void PasteService::payloadOf(const VaviItem &given, VaviPayload::Form form, Answer<Payload> answer)
{
    // A window may hold a stale value; the current version is what is written.
    VaviItem current = m_hooks.current(given.id).value_or(given);
    imageBytes(current, [current, form, answer = std::move(answer)](Bytes bytes) {
        answer(Payload{.item = current, .payload = VaviPayload::make(current, bytes, form)});
    });
}

void PasteService::copy(const VaviItem &item, VaviPayload::Form form, QObject *context, Answer<bool> answer)
{
    payloadOf(item, form, [this, reply = guarded(context, std::move(answer))](const Payload &made) {
        if (made.payload.isEmpty()) {
            reply(false);
            return;
        }
        // The poll must not take the own write for a new copy. The paster knows the program's
        // source identifier; without one the copy goes out unsigned.
        m_hooks.wrote(m_paster ? m_paster->copy(made.payload) : m_pasteboard->write(made.payload, std::nullopt));
        // A pinned copy moves too; one only the shared pins know moves nothing.
        m_model.moveToTop(made.item.id, m_clock->now());
        m_hooks.changed();
        reply(true);
    });
}

void PasteService::paste(const VaviItem &item, std::optional<VaviPayload::Form> form,
                         const std::optional<VaviTargetApp> &target, QObject *context, Answer<PasteOutcome> answer)
{
    const VaviPayload::Form chosen =
        form.value_or(m_settings.pastesPlainByDefault ? VaviPayload::Form::plainText : VaviPayload::Form::asCopied);
    payloadOf(item, chosen, [this, target, reply = guarded(context, std::move(answer))](const Payload &made) {
        if (!m_paster) {
            reply(PasteOutcome::failed);
            return;
        }
        // The outcome comes once the chord has been tried, which the service may not outlive.
        auto wentOut = [service = QPointer<PasteService>(this), id = made.item.id, reply](PasteOutcome outcome) {
            if (!service)
                return;
            if (outcome != PasteOutcome::failed)
                service->gaveBack(id, outcome);
            reply(outcome);
        };
        m_hooks.wrote(m_paster->paste(made.payload, target, std::move(wentOut)));
    });
}

void PasteService::gaveBack(const QUuid &id, PasteOutcome outcome)
{
    if (outcome == PasteOutcome::pasted) {
        m_model.update(id, [this](VaviItem &stored) {
            ++stored.timesPasted;
            stored.lastPasted = m_clock->now();
        });
    }
    // A pinned copy keeps its place and its date.
    const bool pinned = m_pins && m_pins->pinnedIDs().contains(id);
    if (!pinned)
        m_model.moveToTop(id, m_clock->now());
    m_hooks.changed();
}

void PasteService::pasteText(const QString &text, const std::optional<VaviTargetApp> &target, QObject *context,
                             Answer<PasteOutcome> answer)
{
    if (!m_paster) {
        guarded(context, std::move(answer))(PasteOutcome::failed);
        return;
    }
    VaviPayload payload;
    payload.text = text;
    m_hooks.wrote(m_paster->paste(payload, target, guarded(context, std::move(answer))));
}

PasteService::Bytes PasteService::pinPicture(const QUuid &id) const
{
    return m_pins ? m_pins->pinImageData(id) : std::nullopt;
}

void PasteService::readImage(const QUuid &id, Answer<Bytes> answer)
{
    if (!m_store) {
        answer(pinPicture(id));
        return;
    }
    // The key and the file are read on the store's thread; a missing file, a key that cannot
    // be had or bytes that do not open all fall back to the shared pin's picture.
    m_store->imageData(id, this, [this, id, answer = std::move(answer)](VaviStoreFacade::Read read) {
        if (read && *read) {
            answer(std::move(**read));
            return;
        }
        answer(pinPicture(id));
    });
}

void PasteService::imageBytes(const VaviItem &item, Answer<Bytes> answer)
{
    // Only an image copy has a picture to read; the others answer at once.
    if (item.kind != VaviKind::image) {
        answer(std::nullopt);
        return;
    }
    readImage(item.id, std::move(answer));
}

void PasteService::loadImageData(const QUuid &id, QObject *context, Answer<Bytes> answer)
{
    readImage(id, guarded(context, std::move(answer)));
}

void PasteService::thumbnail(const QUuid &id, QObject *context, Answer<Bytes> answer)
{
    Answer<Bytes> reply = guarded(context, std::move(answer));
    // Made from the pin's picture off the UI thread: decoding a large picture takes long.
    const auto fromPin = [this, id](Answer<Bytes> then) {
        Bytes picture = pinPicture(id);
        if (!picture) {
            then(std::nullopt);
            return;
        }
        m_pictureQueue.post([picture = std::move(*picture), reply = std::move(then), self = this] {
            Bytes made;
            if (std::optional<ImageThumbnail::Facts> facts = ImageThumbnail::make(picture, ImageThumbnail::largestSide))
                made = std::move(facts->thumbnail);
            // The queue ends before the service does, so the service is still there to receive this.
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
