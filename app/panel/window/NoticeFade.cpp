#include "app/panel/window/NoticeFade.h"

#include "core/models/panel/VaviPanelModel.h"

#include <QPointer>

#include <utility>

namespace app {

NoticeFade::NoticeFade(vavi::VaviPanelModel &model, vavi::VaviSchedule schedule, QObject *parent)
    : QObject(parent), m_model(model), m_schedule(std::move(schedule)), m_lastNumber(model.noticeNumber())
{
    connect(&m_model, &vavi::VaviPanelModel::noticeNumberChanged, this, &NoticeFade::noticeNumberChanged);
}

void NoticeFade::noticeNumberChanged()
{
    // The model announces every write, also of the number it already had: only a new number is
    // a new notice.
    const int number = m_model.noticeNumber();
    if (number == m_lastNumber)
        return;
    m_lastNumber = number;
    // The model sets whether a notice fades before it moves the number on.
    if (!m_model.noticeFades() || !m_schedule)
        return;
    m_schedule(delay, [self = QPointer<NoticeFade>(this), number] {
        if (self)
            self->m_model.clearNotice(number);
    });
}

} // namespace app
