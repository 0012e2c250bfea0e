#include "kit/widgets/dev/EngineContainer.h"

#include "kit/foundation/IcuText.h"
#include "kit/foundation/StandardOrder.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

int listingGroup(EngineContainer::State state)
{
    using State = EngineContainer::State;
    if (state <= State::paused)
        return 0;
    return state == State::created ? 1 : 2;
}

// Names as a file manager orders them: digit runs by value, case ignored, in every locale (Qt's
// collator drops both in the C locale of minimal systems and containers). A collator is not
// safe to share between threads, and sorting calls this often.
const StandardOrder &containerNameOrder()
{
    thread_local const StandardOrder order(icuLocale(QLocale()));
    return order;
}

} // namespace

QString EngineContainer::shortImage() const
{
    QString text = image.section(u'@', 0, 0);
    if (text.startsWith(u"sha256:"))
        return text.mid(7, 12);
    const QStringList pieces = text.split(u'/', Qt::SkipEmptyParts);
    const QString last = pieces.isEmpty() ? text : pieces.last();
    const qsizetype colon = last.lastIndexOf(u':');
    if (colon < 0)
        return last;
    const QStringView tag = QStringView(last).mid(colon + 1);
    // Long tags are build identifiers that only crowd a row.
    if (tag == u"latest" || tag.size() >= 15)
        return last.left(colon);
    return last;
}

bool EngineContainer::isUnhealthy() const
{
    return status.contains(u"(unhealthy)"_s, Qt::CaseInsensitive);
}

bool EngineContainer::needsAttention() const
{
    switch (state) {
    case State::restarting:
    case State::paused:
        return true;
    case State::running:
        return isUnhealthy();
    default:
        return false;
    }
}

EngineContainer::State EngineContainer::stateFromStatus(QStringView status)
{
    if (status.startsWith(u"Up"))
        return status.contains(u"(Paused)") ? State::paused : State::running;
    static constexpr std::array<std::pair<std::u16string_view, State>, 5> prefixes{{
        {u"Restarting", State::restarting},
        {u"Exited", State::exited},
        {u"Created", State::created},
        {u"Dead", State::dead},
        {u"Removal", State::removing},
    }};
    for (const auto &[prefix, state] : prefixes) {
        if (status.startsWith(QStringView(prefix)))
            return state;
    }
    return State::unknown;
}

bool EngineContainer::listsBefore(const EngineContainer &a, const EngineContainer &b)
{
    const int groupA = listingGroup(a.state);
    const int groupB = listingGroup(b.state);
    if (groupA != groupB)
        return groupA < groupB;
    return containerNameOrder().compare(a.name, b.name) < 0;
}

} // namespace kit
