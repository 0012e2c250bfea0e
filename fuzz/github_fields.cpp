// libFuzzer target for the readers of the GitHub tool's JSON: the pull requests, the workflow
// runs, the repositories and the contributions, all of which go through the field reader,
// without a crash or a hang.
#include "FuzzInput.h"

#include "kit/widgets/github/GitHubActionsReader.h"
#include "kit/widgets/github/GitHubContributionsReader.h"
#include "kit/widgets/github/GitHubFields.h"
#include "kit/widgets/github/GitHubPullsReader.h"

#include <QJsonDocument>
#include <QJsonObject>

PELLMAR_FUZZ_TARGET(github_fields)
{
    const QByteArray answer = fuzz::bytes(data, size).toByteArray();
    static_cast<void>(kit::GitHubPullsReader::reading(answer));
    static_cast<void>(kit::GitHubActionsReader::runs(answer));
    static_cast<void>(kit::GitHubActionsReader::recentRepositories(answer, kit::Date{800'000'000}, 10));
    static_cast<void>(kit::GitHubContributionsReader::contributions(answer));
    const QJsonObject object = QJsonDocument::fromJson(answer).object();
    for (const kit::GitHubFields::Keys keys : {kit::GitHubFields::Keys::asGiven, kit::GitHubFields::Keys::fromSnakeCase}) {
        kit::GitHubFields fields(object, keys);
        for (auto it = object.begin(); it != object.end(); ++it) {
            const QString name = keys == kit::GitHubFields::Keys::asGiven ? it.key() : kit::GitHubFields::camelCase(it.key());
            static_cast<void>(fields.string(name));
            static_cast<void>(fields.boolean(name));
            static_cast<void>(fields.integer(name));
            static_cast<void>(fields.object(name));
            static_cast<void>(fields.array(name));
        }
    }
    return 0;
}
