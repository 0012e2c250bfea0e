#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace kit {

// Notifications between the maker's processes: a name and an optional text object, no
// other payload. Observers are told on the thread that owns them (the main thread), never
// from inside `post`, and also hear their own process's posts.
class NotificationCenter {
public:
    // Told with the notification's object; nothing when it had none or it was not text.
    using Handler = std::function<void(const std::optional<QString> &object)>;

    // Keeps an observation alive; the handler is never called after this is destroyed.
    class Observation {
    public:
        Observation() = default;
        explicit Observation(std::function<void()> stop) : m_stop(std::move(stop)) {}
        Observation(Observation &&other) noexcept : m_stop(std::exchange(other.m_stop, {})) {}
        Observation &operator=(Observation &&other) noexcept
        {
            if (this != &other) {
                reset();
                m_stop = std::exchange(other.m_stop, {});
            }
            return *this;
        }
        Observation(const Observation &) = delete;
        Observation &operator=(const Observation &) = delete;
        ~Observation() { reset(); }

        void reset()
        {
            if (auto stop = std::exchange(m_stop, {}))
                stop();
        }

    private:
        std::function<void()> m_stop;
    };

    virtual ~NotificationCenter() = default;

    virtual void post(const QString &name, const QString &object) = 0;
    [[nodiscard]] virtual Observation observe(const QString &name, Handler handler) = 0;
};

} // namespace kit
