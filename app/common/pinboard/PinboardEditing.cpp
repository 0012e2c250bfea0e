/*
 * Turns the id text a view holds into a UUID and passes reads and edits on to the library's view
 * model. Each read walks the engine's current board list, so no board data is kept here, and edits
 * leave this object's own state alone. The engine's pinboardsChanged moves the revision and emits
 * boardsChanged, so a QML binding that calls board() has to read revision as well to be evaluated
 * again.
 */
#include "app/common/pinboard/PinboardEditing.h"

#include "core/capture/engine/VaviEngine.h"
#include "core/models/library/VaviLibraryViewModel.h"

using namespace Qt::StringLiterals;

namespace app {

PinboardEditing::PinboardEditing(QObject *parent) : QObject(parent) {}

QObject *PinboardEditing::modelObject() const
{
    return m_model.data();
}

void PinboardEditing::setModelObject(QObject *model)
{
    // The cast gives null for an object of another type, so handing one over detaches the current
    // model just as null does.
    auto *viewModel = qobject_cast<vavi::VaviLibraryViewModel *>(model);
    if (viewModel == m_model)
        return;
    // The old watch must go before the model changes, or the previous engine would keep moving the
    // revision.
    disconnect(m_watch);
    m_model = viewModel;
    if (m_model)
        m_watch = connect(&m_model->engine(), &vavi::VaviEngine::pinboardsChanged, this, &PinboardEditing::published);
    Q_EMIT modelChanged();
    // Another model means other boards although its engine has announced nothing, so the revision
    // moves here too, also when the model becomes null.
    published();
}

QStringList PinboardEditing::colours()
{
    return vavi::LibraryPinboards::pinboardColors();
}

QStringList PinboardEditing::symbols()
{
    return vavi::LibraryPinboards::pinboardSymbols();
}

void PinboardEditing::published()
{
    // Counted before the signal, so a handler that reads revision already gets the new number.
    ++m_revision;
    Q_EMIT boardsChanged();
}

std::optional<QUuid> PinboardEditing::idOf(const QString &id)
{
    const QUuid uuid = QUuid::fromString(id);
    // Text that does not parse gives the null UUID, which is therefore never accepted as a board's
    // id.
    return uuid.isNull() ? std::nullopt : std::optional(uuid);
}

QVariantMap PinboardEditing::board(const QString &id) const
{
    const std::optional<QUuid> uuid = idOf(id);
    if (!m_model || !uuid)
        return {};
    for (const vavi::Pinboard &board : m_model->engine().pinboards()) {
        if (board.id == *uuid) {
            return {
                {u"id"_s, board.id.toString(QUuid::WithoutBraces).toUpper()},
                {u"name"_s, board.name},
                {u"color"_s, board.color},
                {u"symbol"_s, board.symbol},
            };
        }
    }
    return {};
}

void PinboardEditing::rename(const QString &id, const QString &name)
{
    if (const std::optional<QUuid> uuid = idOf(id); m_model && uuid)
        m_model->pinboards().renamePinboard(*uuid, name);
}

void PinboardEditing::recolour(const QString &id, const QString &colour)
{
    // The match is exact and case-sensitive, so callers pass an entry of colours(), not its
    // colourLabel().
    if (const std::optional<QUuid> uuid = idOf(id); m_model && uuid && colours().contains(colour))
        m_model->pinboards().recolourPinboard(*uuid, colour);
}

void PinboardEditing::setSymbol(const QString &id, const QString &symbol)
{
    if (const std::optional<QUuid> uuid = idOf(id); m_model && uuid && symbols().contains(symbol))
        m_model->pinboards().setPinboardSymbol(*uuid, symbol);
}

void PinboardEditing::remove(const QString &id)
{
    if (const std::optional<QUuid> uuid = idOf(id); m_model && uuid)
        m_model->pinboards().deletePinboard(*uuid);
}

QString PinboardEditing::colourLabel(const QString &colour)
{
    // first(1) and sliced(1) need at least one character.
    if (colour.isEmpty())
        return {};
    return colour.first(1).toUpper() + colour.sliced(1);
}

QString PinboardEditing::symbolLabel(const QString &symbol)
{
    QString label = symbol;
    // The suffix goes while its dot is still there: "doc.text.fill" becomes "doc.text", then "doc
    // text".
    label.remove(u".fill"_s);
    label.replace(u'.', u' ');
    return label;
}

} // namespace app
