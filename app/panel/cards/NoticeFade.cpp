#include "app/panel/cards/NoticeFade.h"

#include "core/models/panel/VaviPanelModel.h"

#include <utility>

namespace app {

NoticeFade::NoticeFade(vavi::VaviPanelModel &model, kit::Scheduler *scheduler, QObject *parent)
    : QObject(parent), m_model(model), m_scheduler(scheduler), m_lastNumber(model.noticeNumber())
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
    if (!m_model.noticeFades() || !m_scheduler)
        return;
    m_scheduler->after(delay, this, [this, number] { m_model.clearNotice(number); }).detach();
}

} // namespace app
