/*
 * Holds the state of one dictionary lookup for a view and runs the file reading on a worker queue.
 * A change of word or folder starts a new lookup under a new generation number; the job works on
 * copies and hands its answer back through a queued call to finish. Availability is checked by
 * separate jobs, matched by folder instead of generation.
 */
#include "kit/widgets/sky/qml/WordMeaningQml.h"

#include "kit/concurrency/Worker.h"
#include "kit/widgets/sky/words/WordNetDictionary.h"
#include "kit/widgets/sky/words/WordOfTheDay.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace kit {

WordMeaningQml::WordMeaningQml(QObject *parent)
    : QObject(parent)
    , m_folder(WordNetDictionary::systemFolder)
    , m_queue(std::make_unique<Worker>(u"word meaning"_s, Worker::finish))
{
    checkAvailable();
}

WordMeaningQml::~WordMeaningQml() = default;

void WordMeaningQml::setWord(const QString &word)
{
    if (word == m_word)
        return;
    m_word = word;
    Q_EMIT wordChanged();
    lookUp();
}

void WordMeaningQml::setFolder(const QString &folder)
{
    if (folder == m_folder)
        return;
    m_folder = folder;
    Q_EMIT folderChanged();
    checkAvailable();
    lookUp();
}

void WordMeaningQml::lookUp()
{
    // The number is raised even for a blank word, so a lookup still running for the earlier word
    // cannot overwrite the cleared meaning.
    const std::uint64_t generation = ++m_generation;
    if (m_word.trimmed().isEmpty()) {
        finish(generation, QVariant());
        return;
    }
    setLooking(true);
    // Word and folder are captured by value, because the members may change on the object's thread
    // while the job runs.
    m_queue->post([this, generation, word = m_word, folder = m_folder] {
        QVariant found;
        if (const std::optional<DictionaryMeaning> meaning = WordOfTheDay::meaning(word, folder)) {
            QVariantMap map{{u"word"_s, meaning->word}, {u"definition"_s, meaning->definition}};
            if (meaning->pronunciation)
                map.insert(u"pronunciation"_s, *meaning->pronunciation);
            if (meaning->partOfSpeech)
                map.insert(u"partOfSpeech"_s, *meaning->partOfSpeech);
            found = map;
        }
        QMetaObject::invokeMethod(this, [this, generation, found] { finish(generation, found); }, Qt::QueuedConnection);
    });
}

void WordMeaningQml::finish(std::uint64_t generation, const QVariant &meaning)
{
    // A stale answer leaves `looking` alone too: it belongs to the newer lookup, which clears it
    // itself.
    if (generation != m_generation)
        return;
    setLooking(false);
    if (meaning == m_meaning && meaning.isValid() == m_meaning.isValid())
        return;
    m_meaning = meaning;
    Q_EMIT meaningChanged();
}

void WordMeaningQml::checkAvailable()
{
    m_queue->post([this, folder = m_folder] {
        const bool available = WordOfTheDay::isAvailable(folder);
        QMetaObject::invokeMethod(
            this,
            [this, folder, available] {
                // An answer for a folder no longer in use is dropped.
                if (folder != m_folder || available == m_available)
                    return;
                m_available = available;
                Q_EMIT availableChanged();
            },
            Qt::QueuedConnection);
    });
}

void WordMeaningQml::setLooking(bool looking)
{
    if (looking == m_looking)
        return;
    m_looking = looking;
    Q_EMIT lookingChanged();
}

} // namespace kit
