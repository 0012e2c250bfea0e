// libFuzzer target for the reader of the container engine's HTTP answers: any bytes the socket
// gives must read as incomplete, nothing, or a response whose body lies within them, without a
// crash or a hang.
#include "FuzzInput.h"

#include "kit/widgets/dev/HttpAnswer.h"

PELLMAR_FUZZ_TARGET(http_answer)
{
    const QByteArrayView answer = fuzz::bytes(data, size);
    if (const std::optional<kit::HttpAnswer::Head> head = kit::HttpAnswer::head(answer)) {
        fuzz::require(head->bodyStart >= 0 && head->bodyStart <= answer.size());
        fuzz::require(head->length >= 0);
    }
    static_cast<void>(kit::HttpAnswer::isComplete(answer));
    if (const std::optional<kit::HttpAnswer::Response> response = kit::HttpAnswer::response(answer))
        fuzz::require(response->body.size() <= answer.size());
    if (const std::optional<QByteArray> body = kit::HttpAnswer::dechunk(answer))
        fuzz::require(body->size() <= answer.size());
    return 0;
}
