#pragma once

#include "kit/widgets/dev/health/EndpointChecker.h"
#include "kit/widgets/dev/health/EndpointURL.h"

#include <QPointer>
#include <QStringList>

#include <utility>

namespace testenv {

// Holds every check until the test answers it.
class HeldChecker final : public kit::EndpointChecker {
public:
    struct Call {
        QUrl url;
        bool useGET;
        bool retry;
        QPointer<QObject> context;
        Done done;
    };
    QList<Call> calls;

    void check(const QUrl &url, bool useGET, bool retry, QObject *context, Done done) override
    {
        calls.append({url, useGET, retry, context, std::move(done)});
    }

    QStringList urls() const
    {
        QStringList texts;
        for (const Call &call : calls)
            texts.append(kit::EndpointURL::text(call.url));
        return texts;
    }

    // Answers and forgets every held check.
    void answerAll(const kit::EndpointCheckResult &result, bool useGET = false)
    {
        const QList<Call> held = std::exchange(calls, {});
        for (const Call &call : held) {
            if (call.context)
                call.done({result, useGET});
        }
    }
};

} // namespace testenv
