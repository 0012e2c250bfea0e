#pragma once

#include "kit/json/Json.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/documents/common/SharedDocumentBase.h"
#include "kit/documents/common/SharedDocumentLock.h"
#include "kit/documents/common/SharedDocuments.h"

#include <concepts>
#include <expected>
#include <functional>
#include <optional>

namespace kit {

template <typename T>
concept SharedValue = std::equality_comparable<T> && std::copyable<T> && requires(const T &value, const QJsonValue &json) {
    { json::Codec<T>::read(json) } -> std::same_as<json::Result<T>>;
    { json::Codec<T>::write(value) } -> std::convertible_to<QJsonValue>;
};

// One shared document held by this process. It reads the file when made (or migrates older
// data, or starts from the fallback), changes the file only through a locked read, change and
// write that raises the revision and tells every process, and re-reads when another object,
// here or elsewhere, announces a write of the same document. Main thread only.
// The requirement is checked where the object is made, so a type may name its own document
// type before it is complete.
template <typename T>
class SharedDocument final : public SharedDocumentBase {
public:
    using Migration = std::function<std::optional<T>()>;
    using ChangeHandler = std::function<void(const T &before, const T &after)>;

    struct Stored {
        qint64 revision = 0;
        T value;
    };

    // `center` and `clock` must outlive the document. `migrate` is asked at most once, here,
    // and only when the document has no file at all: a file that is there but cannot be read
    // keeps the fallback and is left alone.
    SharedDocument(const SharedFolder &folder, const QString &name, T fallback, NotificationCenter &center,
                   const Clock &clock, const Migration &migrate = {})
        : SharedDocumentBase(folder, name, center, clock), m_fallback(fallback), m_value(std::move(fallback))
    {
        static_assert(SharedValue<T>);
        const std::expected<std::optional<Stored>, SharedDocumentError> stored = readStored(Locking::take);
        if (stored && *stored) {
            m_revision = (*stored)->revision;
            m_value = (*stored)->value;
        } else if (stored && migrate) {
            if (std::optional<T> migrated = migrate()) {
                m_value = *migrated;
                // Written as the first revision; the owner announces it when others must know.
                static_cast<void>(transaction([&migrated](T &document) { document = *migrated; }));
            }
        }
        m_observation = this->center().observe(QString(SharedDocuments::changedNotification),
                                               [this](const std::optional<QString> &object) {
                                                   if (isAnnouncementForThis(object))
                                                       reload();
                                               });
    }

    const T &value() const { return m_value; }

    // Changes only what this object publishes: nothing is written or announced.
    void setValue(T value) { publish(std::move(value)); }

    void setOnChange(ChangeHandler handler) { m_onChange = std::move(handler); }

    // Applies a change to the document as the file holds it now, under the lock, writes it
    // and tells every process. The change must be short and must not update this document.
    // On an error nothing was written and the file is as it was; `describe` makes its sentence.
    template <typename Change>
    std::expected<void, SharedDocumentError> update(Change &&change)
    {
        const T before = m_value;
        const std::expected<bool, SharedDocumentError> wrote = transaction(std::forward<Change>(change));
        if (!(m_value == before)) {
            if (const ChangeHandler handler = m_onChange)
                handler(before, m_value);
        }
        if (!wrote)
            return std::unexpected(wrote.error());
        if (*wrote)
            announce();
        return {};
    }

    // The locked read, change and write itself; true when the file was written. A change
    // that changes nothing writes only when there is no readable file yet. Without the lock,
    // or when the file is there but cannot be read or moved aside, nothing is written.
    template <typename Change>
    std::expected<bool, SharedDocumentError> transaction(Change &&change)
    {
        const SharedDocumentLock lock(lockURL());
        if (!lock.isHeld())
            return std::unexpected(*lock.problem());
        std::expected<std::optional<Stored>, SharedDocumentError> read = readStored(Locking::held);
        if (!read)
            return std::unexpected(read.error());
        std::optional<Stored> &found = *read;
        const qint64 revision = found ? found->revision : 0;
        const T current = found ? std::move(found->value) : m_fallback;
        T working = current;
        change(working);
        if (found && working == current) {
            m_revision = revision;
            publish(current);
            return false;
        }
        const qint64 next = nextRevision(revision);
        if (auto written = SharedDocuments::writeEnvelope(url(), next, json::Codec<T>::write(working)); !written)
            return std::unexpected(written.error());
        m_revision = next;
        publish(std::move(working));
        return true;
    }

    // Takes in a write announced by another object; its own writes have the same revision.
    // A file that cannot be read now changes nothing.
    void reload()
    {
        std::expected<std::optional<Stored>, SharedDocumentError> stored = readStored(Locking::take);
        if (!stored || !*stored || (*stored)->revision == m_revision)
            return;
        m_revision = (*stored)->revision;
        if ((*stored)->value == m_value)
            return;
        const T before = m_value;
        publish(std::move((*stored)->value));
        if (const ChangeHandler handler = m_onChange)
            handler(before, m_value);
    }

private:
    enum class Locking { held, take };

    // The document as the file holds it; nothing when there is no file, or when an
    // undecodable one was moved aside. A file that is there but cannot be read is an error and
    // stays. Moving aside happens only under the lock (taken here for `Locking::take`) and only
    // if the path still names the file that was read, so a reader racing a writer never takes
    // away the writer's new document; a move that could not be made is an error too.
    std::expected<std::optional<Stored>, SharedDocumentError> readStored(Locking locking)
    {
        const auto envelope = SharedDocuments::readEnvelope(url());
        if (!envelope) {
            switch (envelope.error().reason) {
            case SharedDocuments::ReadFailure::Reason::absent:
                return std::nullopt;
            case SharedDocuments::ReadFailure::Reason::unreadable:
                return std::unexpected(envelope.error().error);
            case SharedDocuments::ReadFailure::Reason::undecodable:
                return moveAside(envelope.error().identity, locking);
            }
        }
        json::Result<T> value = json::Codec<T>::read(envelope->value);
        if (!value)
            return moveAside(envelope->identity, locking);
        return Stored{envelope->revision, std::move(*value)};
    }

    std::expected<std::optional<Stored>, SharedDocumentError> moveAside(const FileIdentity &identity, Locking locking)
    {
        std::optional<SharedDocumentLock> lock;
        if (locking == Locking::take) {
            lock.emplace(lockURL());
            if (!lock->isHeld())
                return std::unexpected(*lock->problem());
        }
        if (auto moved = SharedDocuments::quarantine(url(), name(), clock().now(), identity); !moved)
            return std::unexpected(moved.error());
        return std::nullopt;
    }

    void publish(T value)
    {
        if (value == m_value)
            return;
        Q_EMIT valueAboutToChange();
        m_value = std::move(value);
        Q_EMIT valueChanged();
    }

    T m_fallback;
    T m_value;
    ChangeHandler m_onChange;
    // Last, so the observation ends before anything it might touch.
    NotificationCenter::Observation m_observation;
};

} // namespace kit
