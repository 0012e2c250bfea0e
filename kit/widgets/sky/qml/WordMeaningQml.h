#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <memory>

namespace kit {

class Worker;

// The dictionary meaning of one word for a word-of-the-day view. The dictionary's files are
// read on a queue of the object's own; a result that comes back after the word changed is
// dropped. `meaning` is a map with "word", "definition" and, when known, "pronunciation" and
// "partOfSpeech", or undefined when the dictionary has nothing for the word.
class WordMeaningQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(WordMeaning)
    Q_PROPERTY(QString word READ word WRITE setWord NOTIFY wordChanged)
    // The WordNet database folder; the system's by default.
    Q_PROPERTY(QString folder READ folder WRITE setFolder NOTIFY folderChanged)
    Q_PROPERTY(QVariant meaning READ meaning NOTIFY meaningChanged)
    Q_PROPERTY(bool looking READ looking NOTIFY lookingChanged)
    // Whether the dictionary answers at all; false until the first check has come back.
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)
public:
    explicit WordMeaningQml(QObject *parent = nullptr);
    ~WordMeaningQml() override;

    const QString &word() const { return m_word; }
    void setWord(const QString &word);
    const QString &folder() const { return m_folder; }
    void setFolder(const QString &folder);
    const QVariant &meaning() const { return m_meaning; }
    bool looking() const { return m_looking; }
    bool available() const { return m_available; }

Q_SIGNALS:
    void wordChanged();
    void folderChanged();
    void meaningChanged();
    void lookingChanged();
    void availableChanged();

private:
    void lookUp();
    void finish(std::uint64_t generation, const QVariant &meaning);
    void setLooking(bool looking);
    void checkAvailable();

    QString m_word;
    QString m_folder;
    QVariant m_meaning;
    bool m_looking = false;
    bool m_available = false;
    std::uint64_t m_generation = 0;
    // Last, so its thread has ended before anything a lookup reports to goes.
    std::unique_ptr<Worker> m_queue;
};

} // namespace kit
